/*
 * Edits the program's options in a window with three pages. The controls write the user's changes
 * into m_form, and render() copies the form back into the controls, so the form is what OK hands
 * to m_commit. setLanguage() sets the captions and then redoes the layout that depends on their
 * sizes. Hotkeys do not wait for OK alone: the codes in the boxes are registered when the window
 * is built and again when it closes, and where the program grabs keys itself they are let go while
 * the window is active.
 */
#include "ui/options/OptionsDialog.h"

#include "app/Session.h"
#include "app/Version.h"
#include "platform/Platform.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/GlowButton.h"
#include "ui/common/Translation.h"
#include "ui/common/WindowOpacity.h"
#include "ui/options/DesktopHotkeys.h"
#include "ui/options/HotkeyEdit.h"
#include "ui/options/HotkeyRegistration.h"
#include "ui/options/OptionsMessages.h"
#include "ui/options/OptionsTexts.h"
#include "ui/options/RowStack.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace veltrane::ui::options {
namespace {

constexpr QColor Background{0xBF, 0xDB, 0xFF};
constexpr QColor WorkingLabel{0x00, 0x00, 0x00};
constexpr QColor RefusedLabel{0xF4, 0x00, 0x00};
constexpr QColor DesktopTriggerText{0x40, 0x40, 0x40};

constexpr QRect PagesGeometry{8, 8, 424, 370};
constexpr QSize ButtonSize{91, 21};
constexpr QPoint OkPlace{8, 380};
constexpr QPoint CancelPlace{105, 380};
constexpr QPoint DefaultPlace{338, 380};

// Main page.
constexpr QSize CheckBoxSize{14, 13};
constexpr int CheckBoxLeft = 16;
constexpr int CaptionLeft = 36;
// Indexed by the value of OptionSwitch. placeSwitches() takes these as the designed tops and moves
// all but the first.
constexpr std::array<int, SwitchCount> SwitchTops{50, 122, 147, 172, 197, 222, 246, 267};
// A caption wider than this wraps.
constexpr int CaptionRoom = PagesGeometry.width() - CaptionLeft - 16;
// The least room between two switch rows when a wrapped caption makes them close up.
constexpr int SwitchGap = 4;
constexpr QRect LanguageListGeometry{92, 16, 145, 21};
constexpr QRect TrackBarGeometry{40, 90, 318, 26};
constexpr QRect LimitGeometry{242, 219, 36, 21};
// The limit box and its note stand in the history switch's row.
constexpr int LimitNoteTop = 222;
constexpr QRect FolderListGeometry{118, 288, 160, 22};
constexpr QRect PathGeometry{16, 316, 371, 21};
// Between a label and the control beside it.
constexpr int LabelGap = 6;

// Hotkeys page.
constexpr QSize HotkeyBoxSize{121, 19};
constexpr int HotkeyLeft = 16;
constexpr int HotkeyFirstTop = 16;
constexpr int HotkeyStep = 25;
// Where the desktop binds the keys, each row has a second line: the keys the desktop reports,
// below the box and the label's second line.
constexpr int DesktopHotkeyStep = 44;
// A box ends 19 below its row's top and a two-line label at -4 + 27 = 23, so the trigger line
// starts where that label ends. It is 13 high and ends at 36, within the step of 44.
constexpr int TriggerOffset = 23;
constexpr int TriggerWidth = 397;
constexpr int HotkeyLabelLeft = 143;
constexpr int HotkeyLabelWidth = 270;
constexpr int OneLineHeight = 13;
constexpr int TwoLinesHeight = 27;
// A label of one line sits a little below its box's top, one of two lines a little above it.
constexpr int OneLineOffset = 2;
constexpr int TwoLinesOffset = -4;
constexpr int RedNoteWidth = 400;
constexpr QPoint RedNotePlace{10, 322};
// Between the note about the desktop's keys and the red note below it.
constexpr int NoteGap = 4;
// Where no program may have global hotkeys: a note, then each action with its command below it.
constexpr int CommandsWidth = 392;
constexpr int CommandsGap = 10;
constexpr int CommandStep = 38;
constexpr int CommandOffset = 16;
constexpr int CommandIndent = 32;
// Room for a glow button's caption beyond the text itself: its margins and border.
constexpr int CaptionPadding = 14;

// Turns a hotkey number, counted from 1, into an array index. Number 0 would wrap to a huge index.
std::size_t at(int number)
{
    return static_cast<std::size_t>(number - 1);
}

std::size_t at(OptionSwitch which)
{
    return static_cast<std::size_t>(which);
}

// Row 3 stands at 16 + 2 * 25 = 66, or at 16 + 2 * 44 = 104 with desktop rows.
int hotkeyTop(int number, bool desktopRows)
{
    return HotkeyFirstTop + (number - 1) * (desktopRows ? DesktopHotkeyStep : HotkeyStep);
}

// A button at least as wide as its caption; a wider one grows away from `anchor`'s edge.
void fitCaption(GlowButton* button, const QString& caption, const QRect& designed, Qt::Edge anchor)
{
    button->setCaption(caption);
    const int needed =
        QFontMetrics(GlowButton::captionFont()).horizontalAdvance(caption) + CaptionPadding;
    // Starts from the designed place, so a shorter caption shrinks the button again. With the
    // right edge fixed, a button designed at 338 with width 91 that needs 110 gets its left edge
    // at 428 + 1 - 110 = 319.
    QRect place = designed;
    if (anchor == Qt::RightEdge)
        place.setLeft(std::min(designed.left(), designed.right() + 1 - needed));
    else
        place.setWidth(std::max(designed.width(), needed));
    button->setGeometry(place);
}

// None shares the note of X11. With no default label, a compiler that warns about unhandled
// enumerators can point at a backend added later.
const UiText& clipboardNoteFor(platform::ClipboardBackend backend)
{
    switch (backend) {
    case platform::ClipboardBackend::Wayland:
        return WaylandClipboardNote;
    case platform::ClipboardBackend::XWayland:
        return XWaylandClipboardNote;
    case platform::ClipboardBackend::None:
    case platform::ClipboardBackend::X11:
        break;
    }
    return X11ClipboardNote;
}

// Replaces only the role a label draws its text with; the other colours of its palette stay as
// they were.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

OptionsDialog::OptionsDialog(OptionsServices services)
    : QWidget(nullptr, BorderlessWindow::flagsFor(WindowKind::OwnTaskBarEntry)),
      m_services(services),
      m_frame(new BorderlessWindow(this, WindowKind::OwnTaskBarEntry, services.drag,
                                   *services.platform.desktop)),
      m_commit(services.session, *services.platform.autostart, services.history)
{
    setFixedSize(Size);
    setFont(GlowButton::noteFont());
    m_frame->setBackground(Background);
    m_frame->addDraggableArea(this);

    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(PagesGeometry);
    m_tabs->setTabsClosable(true);
    auto* mainPage = new QWidget();
    auto* hotkeysPage = new QWidget();
    auto* systemPage = new QWidget();
    for (QWidget* page : {mainPage, hotkeysPage, systemPage}) {
        // The pages have to be added in the order of OptionsPage, since currentPage() and
        // showPage() convert between that type and the tab index. The captions follow in
        // setLanguage().
        m_tabs->addTab(page, QString());
        m_frame->addDraggableArea(page);
    }
    // The page that only tells goes without a close button, which leaves room for its caption.
    m_tabs->tabBar()->setTabButton(static_cast<int>(OptionsPage::System), QTabBar::RightSide,
                                   nullptr);
    // A tab's close button closes the whole dialog; no page is removed.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &OptionsDialog::closeDialog);
    buildMainPage(mainPage);
    buildHotkeysPage(hotkeysPage);
    m_clipboardNote = addLabel(systemPage, {16, 20});
    m_clipboardNote->setWordWrap(true);
    // With the width fixed at 424 - 2 * 16 = 392, adjustSize() in setLanguage() changes only the
    // height.
    m_clipboardNote->setFixedWidth(PagesGeometry.width() - 2 * 16);
    buildButtons();
    // Esc cancels, from a hotkey box too: the boxes take Esc only with a modifier.
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &OptionsDialog::cancel);
    // The system page has nothing to set back.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this] { m_default->setVisible(currentPage() != OptionsPage::System); });
    // The mechanism and the reported keys can change while the dialog exists, and both decide how
    // the rows of the hotkeys page look.
    connect(&m_services.hotkeys, &platform::GlobalHotkeys::mechanismChanged, this,
            &OptionsDialog::renderHotkeysPage);
    connect(&m_services.hotkeys, &platform::GlobalHotkeys::triggersChanged, this,
            &OptionsDialog::renderHotkeysPage);

    QRect placed(QPoint(0, 0), Size);
    placed.moveCenter(m_services.platform.desktop->screenGeometry().center());
    move(placed.topLeft());

    showPage(OptionsPage::Main);
    // The order matters: render() fills the boxes from the loaded form, and registerHotKeys()
    // takes its codes from the boxes. Registered any earlier, each hotkey would have code 0.
    m_form = loadOptionsToForm(m_services.session.state());
    render();
    setLanguage();
    registerHotKeys();
}

OptionsDialog::~OptionsDialog() = default;

// Only the position is set here. Texts that depend on the language, and the sizes that follow from
// them, come from setLanguage() and the methods it calls.
QLabel* OptionsDialog::addLabel(QWidget* parent, const QPoint& place)
{
    auto* label = new QLabel(parent);
    label->move(place);
    m_frame->addDraggableArea(label);
    return label;
}

void OptionsDialog::buildMainPage(QWidget* page)
{
    m_languageLabel = addLabel(page, {16, 20});
    m_languageList = new QComboBox(page);
    m_languageList->setGeometry(LanguageListGeometry);
    // A row is used as an index into InterfaceLanguages below and as the language's stored number
    // in render(), so the array has to be in the order of the stored numbers.
    for (const InterfaceLanguage& language : InterfaceLanguages)
        m_languageList->addItem(language.name.toString());
    // The signal activated comes from the user's choice and not from setCurrentIndex(), so
    // render() needs no blocker for the lists.
    connect(m_languageList, &QComboBox::activated, this, [this](int row) {
        m_form.language = InterfaceLanguages.at(static_cast<std::size_t>(row)).language;
    });

    // The index i is the switch's value, shared by the boxes, the captions, their tops and the
    // form's switches.
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i) {
        const auto which = static_cast<OptionSwitch>(i);
        auto* box = new QCheckBox(page);
        box->setGeometry(QRect(QPoint(CheckBoxLeft, SwitchTops.at(i)), CheckBoxSize));
        // Toggling by a click on the caption arrives here too, so the form follows either way.
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) { m_form.set(which, on); });
        m_checkBoxes.at(i) = box;
        auto* caption = new QLabel(page);
        caption->move(CaptionLeft, SwitchTops.at(i));
        // The caption toggles its box, unless the press dragged the window away.
        m_frame->addClickableArea(caption, [box] { box->toggle(); });
        m_captions.at(i) = caption;
    }

    m_trackLabel = addLabel(page, {16, 74});
    QLabel* minimum = addLabel(page, {16, 97});
    minimum->setText(MinimumLabel.toString());
    minimum->adjustSize();
    addLabel(page, {360, 97})->setText(MaximumLabel.toString());
    m_trackBar = new QSlider(Qt::Horizontal, page);
    // A font wider than the design's starts the bar after "(min)" rather than over it.
    QRect bar = TrackBarGeometry;
    // setLeft() keeps the right edge, so the bar gets narrower rather than running into the label
    // at 360. If the label before it ends at 50, the bar starts at 50 + 1 + 6 = 57.
    bar.setLeft(std::max(bar.left(), minimum->geometry().right() + 1 + LabelGap));
    m_trackBar->setGeometry(bar);
    m_trackBar->setRange(0, TrackMaximum);
    m_trackBar->installEventFilter(this);
    connect(m_trackBar, &QSlider::valueChanged, this, [this](int position) {
        m_form.trackPosition = position;
        previewOpacity(position);
    });

    m_limit = new QLineEdit(page);
    m_limit->setGeometry(LimitGeometry);
    // textEdited reports typing but not setText(), so render() can fill the box without writing to
    // the form. The text is kept as typed and parsed on OK.
    connect(m_limit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.limitText = text; });
    m_limitNote = addLabel(page, {LimitGeometry.right() + 1 + LabelGap, LimitNoteTop});

    m_folderLabel = addLabel(page, {16, 292});
    m_folderList = new QComboBox(page);
    m_folderList->setGeometry(FolderListGeometry);
    // Its size hint follows the items' texts in the language shown, not the first one shown.
    m_folderList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The items stay empty until setLanguage(). Their number and order count already, since a row
    // number is the value of a folder mode.
    for (std::size_t i = 0; i < FolderItems.size(); ++i)
        m_folderList->addItem(QString());
    connect(m_folderList, &QComboBox::activated, this, &OptionsDialog::chooseFolderItem);
    m_path = new QLineEdit(page);
    m_path->setGeometry(PathGeometry);
    connect(m_path, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.pathText = text; });
}

void OptionsDialog::buildHotkeysPage(QWidget* page)
{
    // Both panels are built once and kept. renderHotkeysPage() picks the one to show, so a change
    // of mechanism needs no rebuilding.
    m_hotkeyPanels = new QStackedLayout(page);
    m_keysPanel = new QWidget();
    m_commandsPanel = new QWidget();
    m_hotkeyPanels->addWidget(m_keysPanel);
    m_hotkeyPanels->addWidget(m_commandsPanel);
    m_frame->addDraggableArea(m_keysPanel);
    m_frame->addDraggableArea(m_commandsPanel);
    buildKeysPanel(m_keysPanel);
    buildCommandsPanel(m_commandsPanel);
}

void OptionsDialog::buildKeysPanel(QWidget* panel)
{
    for (int number = 1; number <= app::HotkeyCount; ++number) {
        // Laid out as plain rows to begin with; renderHotkeysPage() moves them according to the
        // mechanism.
        const int top = hotkeyTop(number, false);
        auto* box = new HotkeyEdit(panel);
        box->setGeometry(QRect(QPoint(HotkeyLeft, top), HotkeyBoxSize));
        connect(box, &HotkeyEdit::codeEdited, this, [this, number](platform::ShortcutCode code) {
            m_form.hotkeys.at(at(number)) = code;
        });
        m_hotkeyBoxes.at(at(number)) = box;
        QLabel* label = addLabel(panel, {HotkeyLabelLeft, top + OneLineOffset});
        label->setWordWrap(true);
        m_hotkeyLabels.at(at(number)) = label;
        QLabel* trigger = addLabel(panel, {HotkeyLeft, top + TriggerOffset});
        setTextColour(trigger, DesktopTriggerText);
        trigger->hide();
        m_triggerLabels.at(at(number)) = trigger;
    }
    m_desktopNote = addLabel(panel, RedNotePlace);
    m_desktopNote->setWordWrap(true);
    m_desktopNote->hide();
    m_redNote = addLabel(panel, RedNotePlace);
    m_redNote->setWordWrap(true);
    setTextColour(m_redNote, RefusedLabel);
}

void OptionsDialog::buildCommandsPanel(QWidget* panel)
{
    m_commandsNote = addLabel(panel, {HotkeyLeft, HotkeyFirstTop});
    m_commandsNote->setWordWrap(true);
    const QFont commandFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int number = 1; number <= app::HotkeyCount; ++number) {
        // The top of 0 is provisional: the rows start below the wrapped note, whose height
        // placeCommands() measures.
        m_commandNames.at(at(number)) = addLabel(panel, {HotkeyLeft, 0});
        // Selectable, to be copied into the desktop's settings; so not a place to drag from.
        auto* command = new QLabel(actionCommand(number), panel);
        command->setFont(commandFont);
        command->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The command does not depend on the language, so it is sized once, unlike the name above
        // it.
        command->adjustSize();
        m_commandLabels.at(at(number)) = command;
    }
}

void OptionsDialog::buildButtons()
{
    const auto makeButton = [this](const QPoint& place, void (OptionsDialog::*action)()) {
        auto* button = new GlowButton(this);
        button->setGeometry(QRect(place, ButtonSize));
        connect(button, &GlowButton::clicked, this, action);
        return button;
    };
    m_ok = makeButton(OkPlace, &OptionsDialog::accept);
    m_cancel = makeButton(CancelPlace, &OptionsDialog::cancel);
    m_default = makeButton(DefaultPlace, &OptionsDialog::resetShownPage);
}

QCheckBox& OptionsDialog::checkBox(OptionSwitch which) const
{
    return *m_checkBoxes.at(at(which));
}

QLabel& OptionsDialog::checkBoxCaption(OptionSwitch which) const
{
    return *m_captions.at(at(which));
}

HotkeyEdit& OptionsDialog::hotkeyBox(int number) const
{
    return *m_hotkeyBoxes.at(at(number));
}

QLabel& OptionsDialog::hotkeyLabel(int number) const
{
    return *m_hotkeyLabels.at(at(number));
}

QLabel& OptionsDialog::triggerLabel(int number) const
{
    return *m_triggerLabels.at(at(number));
}

bool OptionsDialog::showsCommands() const
{
    return m_hotkeyPanels->currentWidget() == m_commandsPanel;
}

QLabel& OptionsDialog::commandName(int number) const
{
    return *m_commandNames.at(at(number));
}

QLabel& OptionsDialog::commandLabel(int number) const
{
    return *m_commandLabels.at(at(number));
}

OptionsPage OptionsDialog::currentPage() const
{
    return static_cast<OptionsPage>(m_tabs->currentIndex());
}

void OptionsDialog::showPage(OptionsPage page)
{
    m_tabs->setCurrentIndex(static_cast<int>(page));
}

FolderPlaces OptionsDialog::folderPlaces() const
{
    return {m_services.session.state().program.folder, m_services.session.defaultDataFolder()};
}

HotkeyCodes OptionsDialog::boxCodes() const
{
    HotkeyCodes codes{};
    for (int number = 1; number <= app::HotkeyCount; ++number)
        codes.at(at(number)) = hotkeyBox(number).code();
    return codes;
}

void OptionsDialog::render()
{
    // setValue() and setChecked() emit their signals for changes made by code too. Unblocked,
    // loading a form would start an opacity preview and write the values back into the form being
    // read.
    const QSignalBlocker quietTrack(m_trackBar);
    m_languageList->setCurrentIndex(app::storedNumber(m_form.language));
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i) {
        const QSignalBlocker quiet(m_checkBoxes.at(i));
        m_checkBoxes.at(i)->setChecked(m_form.switches.at(i));
    }
    m_trackBar->setValue(m_form.trackPosition);
    m_limit->setText(m_form.limitText);
    renderFolder();
    for (int number = 1; number <= app::HotkeyCount; ++number)
        hotkeyBox(number).setCode(m_form.hotkeys.at(at(number)));
}

void OptionsDialog::renderFolder()
{
    m_folderList->setCurrentIndex(static_cast<int>(m_form.folderMode));
    m_path->setText(m_form.pathText);
    m_path->setReadOnly(!m_form.pathEditable);
}

void OptionsDialog::setLanguage()
{
    setWindowTitle(WindowTitle.text().arg(QString::fromUtf16(app::ProgramTitle)));
    m_tabs->setTabText(static_cast<int>(OptionsPage::Main), MainPageCaption.text());
    m_tabs->setTabText(static_cast<int>(OptionsPage::Hotkeys), HotkeysPageCaption.text());
    m_tabs->setTabText(static_cast<int>(OptionsPage::System), SystemPageCaption.text());
    m_clipboardNote->setText(clipboardNoteFor(m_services.platform.clipboardBackend).text());
    m_clipboardNote->adjustSize();
    m_languageLabel->setText(LanguageLabel.toString());
    m_languageLabel->adjustSize();
    for (std::size_t i = 0; i < m_captions.size(); ++i)
        m_captions.at(i)->setText(SwitchCaptions.at(i).text());
    // Needs the texts of all switch captions, because a caption that wraps shifts the rows after
    // it.
    placeSwitches();
    m_trackLabel->setText(TransparencyLabel.text());
    m_trackLabel->adjustSize();
    m_limitNote->setText(LimitNote.text());
    m_limitNote->adjustSize();
    m_folderLabel->setText(FolderLabel.text());
    m_folderLabel->adjustSize();
    for (std::size_t i = 0; i < FolderItems.size(); ++i)
        m_folderList->setItemText(static_cast<int>(i), FolderItems.at(i).text());
    // Measures the language, history and folder captions and the folder items, so it has to come
    // after their new texts and sizes and after placeSwitches().
    placeBesideCaptions();
    for (int number = 1; number <= app::HotkeyCount; ++number) {
        hotkeyLabel(number).setText(HotkeyLabels.at(at(number)).text());
        commandName(number).setText(HotkeyLabels.at(at(number)).text());
    }
    m_redNote->setText(RedNote.text());
    m_desktopNote->setText(DesktopNote.text());
    m_commandsNote->setText(CommandsNote.text());
    // Comes after the note and the action names have their texts, since the note's height decides
    // where the rows start.
    placeCommands();
    // Also after the texts of the hotkey labels and notes: their widths and heights in this
    // language decide the layout.
    renderHotkeysPage();
    fitCaption(m_ok, OkCaption.text(), QRect(OkPlace, ButtonSize), Qt::LeftEdge);
    fitCaption(m_cancel, CancelCaption.text(), QRect(CancelPlace, ButtonSize), Qt::LeftEdge);
    fitCaption(m_default, DefaultCaption.text(), QRect(DefaultPlace, ButtonSize), Qt::RightEdge);
}

// A caption too long for the page wraps, and the switch rows below the transparency bar close
// up to make room for its second line.
void OptionsDialog::placeSwitches()
{
    QList<int> heights;
    for (QLabel* caption : m_captions) {
        // Measured on one line: a caption that wrapped in the other language reports its
        // wrapped width.
        caption->setWordWrap(false);
        // The room is 424 - 36 - 16 = 372, so a caption 400 wide wraps and takes the height it
        // needs at 372.
        const bool wraps = caption->sizeHint().width() > CaptionRoom;
        caption->setWordWrap(wraps);
        caption->resize(wraps ? QSize(CaptionRoom, caption->heightForWidth(CaptionRoom))
                              : caption->sizeHint());
        heights.append(caption->height());
    }
    // The first switch stands above the bar, on its own.
    const QList<int> tops = stackRows(QList<int>(SwitchTops.begin() + 1, SwitchTops.end()),
                                      heights.mid(1), OneLineHeight, SwitchGap);
    // The list of tops leaves out the first switch, so switch i is found at i - 1.
    for (std::size_t i = 1; i < SwitchCount; ++i) {
        const int top = tops.at(static_cast<qsizetype>(i - 1));
        m_checkBoxes.at(i)->move(CheckBoxLeft, top);
        m_captions.at(i)->move(CaptionLeft, top);
    }
    const int historyTop = checkBoxCaption(OptionSwitch::SaveHistory).y();
    // Keeps the box at its designed offset of 219 - 222 = -3 from the row: with the history row at
    // 230 it stands at 227.
    m_limit->move(m_limit->x(), historyTop + LimitGeometry.top() - LimitNoteTop);
    m_limitNote->move(m_limitNote->x(), historyTop);
}

// The language list, the limit box and the folder list move right where a caption before them is
// longer in the font shown than the design allows for.
void OptionsDialog::placeBesideCaptions()
{
    // Each place is worked out from the design, not from where the control is now, so it moves
    // back when a shorter caption follows a longer one. With the label ending at 99 the list moves
    // from 92 to 99 + 1 + 6 = 106 and keeps its width.
    QRect languages = LanguageListGeometry;
    languages.moveLeft(
        std::max(languages.left(), m_languageLabel->geometry().right() + 1 + LabelGap));
    m_languageList->setGeometry(languages);
    // The height on the page is the one placeSwitches() gave the box; only the horizontal place is
    // decided here.
    QRect limit(LimitGeometry.left(), m_limit->y(), LimitGeometry.width(), LimitGeometry.height());
    limit.moveLeft(
        std::max(limit.left(),
                 checkBoxCaption(OptionSwitch::SaveHistory).geometry().right() + 1 + LabelGap));
    m_limit->setGeometry(limit);
    m_limitNote->move(limit.right() + 1 + LabelGap, m_limitNote->y());
    // The list keeps the room its longest item needs.
    QRect list = FolderListGeometry;
    list.moveLeft(std::max(list.left(), m_folderLabel->geometry().right() + 1 + LabelGap));
    list.setWidth(std::max(list.width(), m_folderList->sizeHint().width()));
    m_folderList->setGeometry(list);
}

void OptionsDialog::renderHotkeysPage()
{
    // Called for a new language as well as for changes in the hotkeys, so it derives each position
    // from the current mechanism and can run any number of times.
    const platform::HotkeyMechanism mechanism = m_services.hotkeys.mechanism();
    m_hotkeyPanels->setCurrentWidget(mechanism == platform::HotkeyMechanism::None ? m_commandsPanel
                                                                                  : m_keysPanel);
    const bool desktopRows = mechanism == platform::HotkeyMechanism::DesktopShortcuts;
    for (int number = 1; number <= app::HotkeyCount; ++number) {
        const int top = hotkeyTop(number, desktopRows);
        hotkeyBox(number).move(HotkeyLeft, top);
        QLabel& trigger = triggerLabel(number);
        // Filled and placed even while hidden; only the visibility depends on the mechanism.
        trigger.setText(desktopTriggerText(m_services.hotkeys.triggerDescription(number)));
        trigger.setGeometry(HotkeyLeft, top + TriggerOffset, TriggerWidth, OneLineHeight);
        trigger.setVisible(desktopRows);
    }
    placeHotkeyLabels(desktopRows);
    placeNotes(desktopRows);
}

// A label whose text needs two lines in the font shown (the third one in Russian) is placed
// higher, so that both lines stand beside its box.
void OptionsDialog::placeHotkeyLabels(bool desktopRows)
{
    for (int number = 1; number <= app::HotkeyCount; ++number) {
        QLabel& label = hotkeyLabel(number);
        // Measures the text as one line against the width of 270. The height allows for two lines
        // at most, so a translation has to fit in them.
        const bool twoLines =
            label.fontMetrics().horizontalAdvance(label.text()) > HotkeyLabelWidth;
        // In plain row 3, whose top is 66, one line starts at 68, while two lines run from 62 to
        // 62 + 27 = 89.
        const int top =
            hotkeyTop(number, desktopRows) + (twoLines ? TwoLinesOffset : OneLineOffset);
        label.setGeometry(HotkeyLabelLeft, top, HotkeyLabelWidth,
                          twoLines ? TwoLinesHeight : OneLineHeight);
    }
}

// The red note ends where its one line would end, and grows upwards when it wraps; the note
// about the desktop's keys stands above it.
void OptionsDialog::placeNotes(bool desktopRows)
{
    // The red note is placed first because the other one is measured up from its top. At a height
    // of 26 it starts at 322 + 13 - 26 = 309, and a desktop note of 26 then starts at 309 - 4 - 26
    // = 279.
    const int redHeight = m_redNote->heightForWidth(RedNoteWidth);
    const int redTop = RedNotePlace.y() + OneLineHeight - redHeight;
    m_redNote->setGeometry(RedNotePlace.x(), redTop, RedNoteWidth, redHeight);
    const int desktopHeight = m_desktopNote->heightForWidth(RedNoteWidth);
    m_desktopNote->setGeometry(RedNotePlace.x(), redTop - NoteGap - desktopHeight, RedNoteWidth,
                               desktopHeight);
    m_desktopNote->setVisible(desktopRows);
}

void OptionsDialog::placeCommands()
{
    const int noteHeight = m_commandsNote->heightForWidth(CommandsWidth);
    m_commandsNote->setGeometry(HotkeyLeft, HotkeyFirstTop, CommandsWidth, noteHeight);
    // With a note 26 high the first name stands at 16 + 26 + 10 = 52 with its command at 68, and
    // the second name at 52 + 38 = 90.
    const int firstTop = HotkeyFirstTop + noteHeight + CommandsGap;
    for (int number = 1; number <= app::HotkeyCount; ++number) {
        const int top = firstTop + (number - 1) * CommandStep;
        QLabel& name = commandName(number);
        name.move(HotkeyLeft, top);
        name.adjustSize();
        commandLabel(number).move(CommandIndent, top + CommandOffset);
    }
}

// Registers what the boxes hold, saved or not, and colours every label anew, so the red of an
// earlier refusal goes once the key works.
void OptionsDialog::registerHotKeys()
{
    const std::array<bool, app::HotkeyCount> working =
        registerHotkeys(m_services.hotkeys, boxCodes());
    for (int number = 1; number <= app::HotkeyCount; ++number)
        setTextColour(&hotkeyLabel(number), working.at(at(number)) ? WorkingLabel : RefusedLabel);
}

// Leaves the label colours alone, so they go on showing the last result while the keys are free.
void OptionsDialog::unRegisterHotKeys()
{
    unregisterHotkeys(m_services.hotkeys);
}

void OptionsDialog::open()
{
    // closeDialog() sets back only the hotkeys; the other edits of a cancelled visit are dropped
    // here.
    m_form = loadOptionsToForm(m_services.session.state());
    render();
    // Hiding the window does not end an opacity preview, so it is ended before the window shows
    // again.
    setOpacity(1.0);
    setLanguage();
    show();
    raise();
    activateWindow();
}

void OptionsDialog::accept()
{
    const CommitOutcome outcome = m_commit.apply(m_form);
    // Sent before the outcome is examined, because a commit that stopped early has still applied
    // the language and the display switches.
    Q_EMIT languageApplied();
    Q_EMIT settingsApplied();
    switch (outcome.stop) {
    case CommitStop::Done:
        break;
    case CommitStop::BadLimit:
        // After an error the dialog stays open with the form as it was, and the next OK runs all
        // the steps again from the first.
        m_services.messages.showError(this, BadLimit.text());
        return;
    case CommitStop::BadFolderPath:
        m_services.messages.showError(this, BadFolderPath.text());
        return;
    case CommitStop::UnusableFolder:
        m_services.messages.showError(this, UnusableFolder.text() + u'\n' + outcome.folder);
        return;
    }
    // Has to follow a finished commit: it reads the hotkeys back from the option file, which by
    // then holds the new ones, and registers those.
    closeDialog();
    if (outcome.moveTo) {
        m_commit.relocate(*outcome.moveTo);
        return;
    }
    setLanguage();
}

void OptionsDialog::cancel()
{
    closeDialog();
}

void OptionsDialog::resetShownPage()
{
    const OptionsPage page = currentPage();
    // Changes the form alone; the settings keep their values until OK.
    resetPage(m_form, page, folderPlaces());
    // render() blocks the slider's signal, so the new position starts no preview, and one still
    // showing has to be ended here.
    if (page == OptionsPage::Main)
        setOpacity(1.0);
    render();
}

void OptionsDialog::chooseFolderItem(int index)
{
    if (const auto mode = app::dataFolderModeOf(index))
        selectFolderItem(m_form, *mode, folderPlaces(), m_services.folderPicker);
    // Needed even if the form did not change: the list already shows the row the user picked and
    // has to return to the form's mode.
    renderFolder();
}

void OptionsDialog::setOpacity(qreal opacity)
{
    setWindowOpacityWhereSupported(*this, *m_services.platform.desktop, opacity);
}

// Uses the same conversion as the commit, so the preview matches the value OK stores. An alpha of
// 204 gives an opacity of 204 / 255 = 0.8.
void OptionsDialog::previewOpacity(int trackPosition)
{
    setOpacity(alphaValueFor(trackPosition) / 255.0);
}

// The common way out for OK, cancel, the tabs' close buttons and the window's own close. It hides
// the window rather than destroying it, and puts the saved hotkeys back in force.
void OptionsDialog::closeDialog()
{
    hide();
    showPage(OptionsPage::Main);
    // Lets every id go before any is taken again. registerHotkeys() frees one id at a time, so
    // after two hotkeys swapped keys the first could ask for a key the second still holds.
    unRegisterHotKeys();
    // Read from the option file, not from the form or the boxes, so combinations that were not
    // saved are dropped.
    const HotkeyCodes saved = savedHotkeys(optionFileOf(m_services.session.state().settings));
    m_form.hotkeys = saved;
    // The boxes have to be set before the call below, which registers the codes they hold.
    for (int number = 1; number <= app::HotkeyCount; ++number)
        hotkeyBox(number).setCode(saved.at(at(number)));
    registerHotKeys();
}

void OptionsDialog::closeEvent(QCloseEvent* event)
{
    // Ignored so that Qt does not go on to close the window itself; the hotkeys are restored and
    // the dialog can be opened again.
    event->ignore();
    closeDialog();
}

void OptionsDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this when a translator is installed or removed. The captions are strings set by
    // code, so they have to be fetched again.
    if (event->type() == QEvent::LanguageChange)
        setLanguage();
    // A hidden window is left out because closeDialog() hides first and then registers the saved
    // keys itself.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Keys the desktop binds stay as they are: binding them anew could ask the user again.
    if (m_services.hotkeys.mechanism() != platform::HotkeyMechanism::KeyGrabs)
        return;
    // The boxes take every combination only while no hotkey holds it.
    if (isActiveWindow())
        unRegisterHotKeys();
    else
        registerHotKeys();
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Letting go of the track bar ends the preview of the opacity.
    if (watched == m_trackBar && event->type() == QEvent::MouseButtonRelease)
        setOpacity(1.0);
    // The release is passed on rather than consumed, so the slider still ends its own drag.
    return QWidget::eventFilter(watched, event);
}

} // namespace veltrane::ui::options
