/*
 * Shows one clip slot or the clipboard as editable text and runs commands on it, on one page for
 * plain text and one for file paths, one path per line. Opening fills the edit box; its
 * textChanged signal then leads to onTextChanged, which sets the counter, the scroll bar and the
 * visible buttons from the edited slot and m_kind, so both must be set before the text. Commands
 * read their input through sourceText, the selection or else everything. m_saving protects the
 * text while the window is hidden for a save, and the focus group is paused while a folder is
 * picked.
 */
#include "ui/editor/EditorWindow.h"

#include "app/AppState.h"
#include "capture/CopyFiles.h"
#include "capture/EditedSlotTracker.h"
#include "capture/PutOnClipboard.h"
#include "capture/SlotTable.h"
#include "files/HandOverList.h"
#include "platform/Platform.h"
#include "text/ErrorKeyboard.h"
#include "text/TextRules.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/FocusGroup.h"
#include "ui/common/PictureButton.h"
#include "ui/common/TextRows.h"
#include "ui/common/pictures/Pictures.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/editor/EditorTexts.h"
#include "ui/properties/PropertiesWindow.h"
#include "ui/transfer/TransferDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace veltrane::ui::editor {

// The slot number in a violet-to-blue gradient.
class SlotNumberLabel final : public QWidget {
public:
    using QWidget::QWidget;

    // An equal text causes no repaint, which matters because each change of the slot table ends up
    // here.
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        update();
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font(u"Tahoma"_s);
        font.setPixelSize(19);
        painter.setFont(font);
        // The gradient spans the label's current width. It goes into the pen because drawText
        // paints its glyphs with the pen, not with the brush.
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor(0x4B0097));
        gradient.setColorAt(1, QColor(0x2828FF));
        painter.setPen(QPen(QBrush(gradient), 1));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

namespace {

// The same colour stands as #5B9EEF in the edit box's style sheet; change both together or the box
// will stand out from the window.
constexpr QColor Background{0x5B, 0x9E, 0xEF};
// The edit box lays its text out this far in from its sides.
constexpr int DocumentMargin = 4;
// Pages begin right under the 14 px of the tabs that show.
constexpr int PageTop = 14;
constexpr int ButtonTop = 5;

// One button of a page: x counts from the page's left edge, and y and the size are the same for
// the whole row. Neighbours stand 22 px apart, so buttons 16 px wide leave gaps of 6 px.
struct ButtonPlace {
    EditorWindow::Command command;
    EditorWindow::Page page;
    int x;
    Picture picture;
    UiText hint;
};

using Command = EditorWindow::Command;
using Page = EditorWindow::Page;

// The single table behind the buttons: buildPages creates them from it and setLanguage takes the
// hints from it. A command without a row would get no button, yet button() dereferences its entry
// unchecked.
const std::array<ButtonPlace, EditorWindow::CommandCount>& buttonPlaces()
{
    static const std::array<ButtonPlace, EditorWindow::CommandCount> places{{
        {Command::AcceptText, Page::Text, 11, Picture::AcceptButton, AcceptHint},
        {Command::Layout, Page::Text, 33, Picture::LayoutButton, LayoutHint},
        {Command::CopyText, Page::Text, 55, Picture::CopyTextButton, CopyTextHint},
        {Command::CutText, Page::Text, 77, Picture::CutTextButton, CutTextHint},
        {Command::UpperCase, Page::Text, 99, Picture::UpperCaseButton, UpperCaseHint},
        {Command::LowerCase, Page::Text, 121, Picture::LowerCaseButton, LowerCaseHint},
        {Command::SaveText, Page::Text, 354, Picture::SaveButton, SaveHint},
        {Command::AcceptFiles, Page::Files, 11, Picture::AcceptButton, AcceptHint},
        {Command::Run, Page::Files, 33, Picture::RunButton, RunHint},
        {Command::CopyFiles, Page::Files, 55, Picture::CopyFilesButton, CopyFilesHint},
        {Command::CutFiles, Page::Files, 77, Picture::CutFilesButton, CutFilesHint},
        {Command::MoveFiles, Page::Files, 99, Picture::MoveFilesButton, MoveFilesHint},
        {Command::CopyInto, Page::Files, 121, Picture::CopyIntoButton, CopyIntoHint},
        {Command::DeleteFiles, Page::Files, 143, Picture::DeleteFilesButton, DeleteFilesHint},
        {Command::Properties, Page::Files, 165, Picture::PropertiesButton, PropertiesHint},
        {Command::Rename, Page::Files, 187, Picture::RenameButton, RenameHint},
        {Command::SaveFiles, Page::Files, 354, Picture::SaveButton, SaveHint},
    }};
    return places;
}

// The commands that a text change shows or hides with the text.
constexpr std::array TextCommands{Command::Layout,    Command::CopyText,    Command::CutText,
                                  Command::UpperCase, Command::LowerCase,   Command::Run,
                                  Command::CopyFiles, Command::CutFiles,    Command::MoveFiles,
                                  Command::CopyInto,  Command::DeleteFiles, Command::Properties,
                                  Command::Rename};

QFont editFont()
{
    QFont font(u"Tahoma"_s);
    font.setPixelSize(11);
    return font;
}

// Display rows of `text` wrapped at `width` pixels as the edit box wraps it; a last, empty row
// is not counted, so an empty text has none.
qsizetype displayRows(const QString& text, const QFont& font, int width)
{
    if (text.isEmpty())
        return 0;
    qsizetype rows = 0;
    // Each line is wrapped on its own and adds its display rows. The wrap mode is the default of
    // QPlainTextEdit; if the box were given another, the count would no longer match what is seen.
    const QStringList lines = capture::editorLines(text);
    for (const QString& line : lines)
        rows += wrappedRows(line, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (lines.last().isEmpty())
        --rows;
    return rows;
}

QByteArray textFileBytes(const QString& text)
{
    // Pairs are first reduced to a lone LF, since replacing LF straight away would turn CR LF into
    // CR CR LF. "a\r\nb\nc" thus gets two equal CR LF breaks. The bytes are UTF-8 without a byte
    // order mark.
    QString crlf = text;
    crlf.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    return crlf.toUtf8();
}

} // namespace

// Builds the children first and fills in state last: the closing onTextChanged reaches the counter
// and the buttons, so it has to come after buildPages.
EditorWindow::EditorWindow(EditorServices services)
    : QWidget(nullptr, BorderlessWindow::flagsFor(WindowKind::StayOnTop)), m_services(services),
      m_frame(new BorderlessWindow(this, WindowKind::StayOnTop, services.drag,
                                   *services.platform.desktop))
{
    setWindowTitle(u"Veltrane editor"_s);
    setMinimumSize(DesignSize);
    m_frame->addDraggableArea(this);

    m_edit = new QPlainTextEdit(this);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setFont(editFont());
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The bar is switched by onTextChanged alone, between always on and always off. With the
    // automatic policy textWidth could not tell from the policy whether the bar takes up room.
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setStyleSheet(u"QPlainTextEdit { background: #5B9EEF; color: black; }"_s);
    m_edit->document()->setDocumentMargin(DocumentMargin);
    m_edit->hide();
    // Key events arrive at the box itself but mouse events at its viewport, so the filter is
    // needed on both.
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
    // From here on a text change reaches buttons that do not exist yet; leave the text alone until
    // buildPages has run.
    connect(m_edit, &QPlainTextEdit::textChanged, this, &EditorWindow::onTextChanged);

    m_counter = new QLabel(this);
    m_counter->setFont(editFont());
    m_frame->addDraggableArea(m_counter);

    m_slotLabel = new SlotNumberLabel(this);
    m_slotLabel->setGeometry(396, 15, 35, 23);
    m_frame->addDraggableArea(m_slotLabel);

    buildPages();

    const qreal ratio = devicePixelRatioF();
    m_pin = new PictureButton(m_services.drag, this);
    const PictureSet pin = picturesOf(Picture::PinButton, ratio);
    // Set 0 serves the unpinned state and set 1 the pinned one, as setPinned selects them. Set 1
    // has the pressed picture in first place too, so the button looks held down while pinned.
    m_pin->setPictureSets({pin, {pin.pressed, pin.hover, pin.pressed}});
    connect(m_pin, &PictureButton::clicked, this, [this] { setPinned(!m_pinned); });
    m_close = new CloseButton(m_services.drag, picturesOf(Picture::CloseButton, ratio), this);
    connect(m_close, &PictureButton::clicked, this, &EditorWindow::closeEditor);

    m_grip = new QLabel(this);
    m_grip->setPixmap(pixmap(Picture::ResizeGrip, Variant::Normal, ratio));
    m_grip->setCursor(Qt::SizeFDiagCursor);
    m_grip->installEventFilter(this);

    auto* escape = new QShortcut(Qt::Key_Escape, this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &EditorWindow::closeEditor);

    // Created without a parent, so the destructor has to delete it.
    m_transfer = new transfer::TransferDialog(
        m_services.state, m_services.drag, *m_services.platform.launcher, m_services.folderPicker,
        *m_services.platform.desktop);
    connect(m_transfer, &transfer::TransferDialog::editorFocusRequested, this, [this] {
        raise();
        activateWindow();
    });
    // While the dialog's own folder picker runs, the editor must neither lie on top of it nor be
    // hidden through the focus group. pickFolder does the same for the editor's picker.
    connect(m_transfer, &transfer::TransferDialog::pickerRunning, this, [this](bool running) {
        if (running)
            m_services.focus.pause();
        else
            m_services.focus.resume();
        setStaysOnTop(!running);
    });

    connect(&m_services.slots, &capture::SlotTable::slotsChanged, this,
            &EditorWindow::updateSlotLabel);
    // Covers a failure reported after show() had already accepted the paths; showProperties
    // handles a refusal on the spot.
    m_services.platform.fileProperties->setFailureHandler(
        [this](const QStringList& paths) { showOwnProperties(paths); });
    // Hiding this way also clears the text. A pinned editor is left alone, and so is one that is
    // saving, because saveToFile reads the text only after its dialogs have closed.
    m_services.focus.add(this, [this] {
        if (!m_pinned && !m_saving)
            hideWithTransferDialog();
    });
    // The dialog joins the group with nothing to do of its own; the editor's callback hides both.
    m_services.focus.add(m_transfer, [] {});

    const QRect& placed = m_services.state.placement.editor;
    // A saved size below the design size is raised per side: 300 x 500 becomes 440 x 500. The
    // reference points at the live placement that the resize and move events write to, but a
    // resize changes only its size, so the corner read next is still the saved one.
    resize(placed.size().expandedTo(DesignSize));
    move(placed.topLeft());
    resizeComponent();
    setPage(Page::Text);
    onTextChanged();
}

EditorWindow::~EditorWindow()
{
    // The focus group and the failure handler hold callbacks that capture this window, so they are
    // released before anything is destroyed. The dialog leaves the group before it is deleted.
    m_services.focus.remove(m_transfer);
    m_services.focus.remove(this);
    m_services.platform.fileProperties->setFailureHandler({});
    delete m_transfer;
}

// Creates the tabs, one page widget per tab and the buttons on them. Page values serve as tab
// index and as index into m_pages, so the order of the tabs must follow the enum. Buttons are
// children of their page and disappear with it, whatever their own visibility.
void EditorWindow::buildPages()
{
    m_tabs = new QTabBar(this);
    // The captions stay empty until setLanguage fills them in.
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    m_tabs->setDrawBase(false);
    m_tabs->setFont(editFont());
    m_tabs->setUsesScrollButtons(false);
    // The tabs hang from the window's top edge, their top 6 px above it: the captions sit in the
    // 14 px that show.
    m_tabs->setStyleSheet(u"QTabBar::tab { height: 14px; padding: 6px 6px 0 6px; }"_s);
    m_tabs->setGeometry(13, -6, 160, 20);
    // Connected only after the tabs are added: the first addTab already emits currentChanged, and
    // setPage would then meet pages that have not been created.
    connect(m_tabs, &QTabBar::currentChanged, this,
            [this](int index) { setPage(static_cast<Page>(index)); });

    const qreal ratio = devicePixelRatioF();
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        auto* page = new QWidget(this);
        m_frame->addDraggableArea(page);
        // Lies at the same spot as the page's accept button. The button is created later and so
        // stacks above it; hiding the button uncovers this picture.
        auto* inactive = new QLabel(page);
        inactive->setPixmap(pixmap(Picture::AcceptInactive, Variant::Normal, ratio));
        inactive->setGeometry(11, ButtonTop, 16, 16);
        m_acceptInactive.at(p) = inactive;
        m_pages.at(p) = page;
    }
    for (const ButtonPlace& place : buttonPlaces()) {
        auto* button =
            new PictureButton(m_services.drag, m_pages.at(static_cast<std::size_t>(place.page)));
        button->setPictures(picturesOf(place.picture, ratio));
        button->setGeometry(place.x, ButtonTop, 16, 16);
        m_buttons.at(static_cast<std::size_t>(place.command)) = button;
    }
    // Takes a lambda or a member function alike. With this window as the context object, the
    // connection ends when the window is destroyed.
    const auto on = [this](Command command, auto action) {
        connect(&button(command), &PictureButton::clicked, this, action);
    };
    on(Command::AcceptText, [this] { acceptChanges(Page::Text); });
    on(Command::Layout, &EditorWindow::correctLayout);
    on(Command::CopyText, [this] { copyText(false); });
    on(Command::CutText, [this] { copyText(true); });
    on(Command::UpperCase, [this] { changeCase(true); });
    on(Command::LowerCase, [this] { changeCase(false); });
    on(Command::SaveText, &EditorWindow::saveToFile);
    on(Command::AcceptFiles, [this] { acceptChanges(Page::Files); });
    on(Command::Run, &EditorWindow::run);
    on(Command::CopyFiles, [this] { copyFiles(false); });
    on(Command::CutFiles, [this] { copyFiles(true); });
    on(Command::MoveFiles, [this] { transferInto(transfer::Operation::Move); });
    on(Command::CopyInto, [this] { transferInto(transfer::Operation::Copy); });
    on(Command::DeleteFiles, &EditorWindow::deleteFiles);
    on(Command::Properties, &EditorWindow::showProperties);
    on(Command::Rename, &EditorWindow::renameFiles);
    on(Command::SaveFiles, &EditorWindow::saveToFile);
}

PictureButton& EditorWindow::button(Command command) const
{
    return *m_buttons.at(static_cast<std::size_t>(command));
}

EditorWindow::Page EditorWindow::currentPage() const
{
    return static_cast<Page>(m_tabs->currentIndex());
}

QString EditorWindow::counterText() const
{
    return m_counter->text();
}

QString EditorWindow::slotLabelText() const
{
    return m_slotLabel->text();
}

// Changing the tab emits currentChanged, which calls this method again with the same page. The
// comparison stops it there, so the nesting is one level deep.
void EditorWindow::setPage(Page page)
{
    const int index = static_cast<int>(page);
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    for (std::size_t p = 0; p < m_pages.size(); ++p)
        m_pages.at(p)->setVisible(p == static_cast<std::size_t>(index));
}

// Places all parts for the current size. A plain resize() does not do this, since resizeEvent only
// records the size; code that resizes the window calls this afterwards.
void EditorWindow::resizeComponent()
{
    const EditorLayout layout = layoutFor(size());
    m_frame->setBackground(windowBackground(size(), {Background}, devicePixelRatioF()));
    m_close->setGeometry(layout.close);
    m_pin->setGeometry(layout.pin);
    // The pager rectangle starts above the window at y = -6 and is 49 high, so bottom() is 42 and
    // the page gets 42 + 1 - 14 = 29 px below the tabs.
    for (QWidget* page : m_pages)
        page->setGeometry(layout.pager.x(), PageTop, layout.pager.width(),
                          layout.pager.bottom() + 1 - PageTop);
    m_edit->setGeometry(layout.edit);
    m_counter->setGeometry(layout.counter);
    // The counter overlaps the lower edge of the edit box and would be partly hidden without this.
    m_counter->raise();
    m_grip->setGeometry(layout.grip);
    m_grip->raise();
}

// Shows slot n, counted from 1; a number outside the used slots is ignored, as is a call during a
// save, which would replace the text about to be written. The window is shown before the new text
// goes in, because showEvent sets buttons and counter for whatever text is there at that moment.
void EditorWindow::openSlot(int n)
{
    if (m_saving || n < 1 || n > m_services.slots.usedCount())
        return;
    // A name typed for an earlier slot is not offered for this one.
    m_saveName.clear();
    resizeComponent();
    show();
    raise();
    activateWindow();
    m_edit->clear();
    hideAcceptButtons();
    m_services.edited.setEdited(capture::EditedSlot::slot(n));
    m_services.edited.setEditorWriting(false);
    const capture::ClipSlot& slot = m_services.slots.slot(n);
    if (slot.kind == capture::SlotKind::FileList) {
        // Set before the text: setPlainText runs onTextChanged at once, and that decides from the
        // kind and the edited slot whether accepting is offered.
        m_kind = capture::EditedKind::FileList;
        m_edit->setPlainText(slot.files.join(u'\n'));
        setPage(Page::Files);
    } else {
        m_kind = capture::EditedKind::Text;
        m_edit->setPlainText(slot.text);
        setPage(Page::Text);
    }
    m_edit->show();
    updateSlotLabel();
    m_edit->setFocus();
}

// Shows an empty box at once and fills it when the clipboard answers, which may be after the user
// has moved on to a slot.
void EditorWindow::openClipboard()
{
    m_edit->clear();
    show();
    raise();
    activateWindow();
    hideAcceptButtons();
    m_edit->show();
    m_services.edited.setEdited({});
    // Stays None even if the answer turns out to be a file list; only the page shown depends on
    // the content.
    m_kind = capture::EditedKind::None;
    updateSlotLabel();
    m_edit->setFocus();
    // Numbers the reads so that a late answer can be told apart: if read 1 arrives after read 2
    // was started, 1 differs from the counter and is dropped.
    const quint64 request = ++m_clipboardReads;
    m_services.platform.clipboard->read(
        platform::ReadScope::Entry, this,
        [this, request](std::unique_ptr<platform::ClipboardView> view) {
            // Shown only while the editor still shows the clipboard it asked for; secret content
            // is never shown.
            if (request != m_clipboardReads ||
                m_services.edited.edited() != capture::EditedSlot() || !view || view->isSecret())
                return;
            // Tested before text, so an entry that offers both forms is shown as files.
            if (view->hasFileList()) {
                m_edit->setPlainText(view->fileList().join(u'\n'));
                setPage(Page::Files);
            } else if (view->hasText()) {
                m_edit->setPlainText(view->text());
                setPage(Page::Text);
            }
            updateSlotLabel();
        });
}

// Sets every text that depends on the language or on the hints option. It runs at each show as
// well as on a language change, so a changed option takes effect the next time the editor appears.
void EditorWindow::setLanguage()
{
    const bool hints = m_services.state.settings.isOn(app::Option::ShowHints);
    for (const ButtonPlace& place : buttonPlaces())
        button(place.command).setToolTip(hints ? place.hint.text() : QString());
    m_pin->setToolTip(hints ? PinHint.text() : QString());
    m_tabs->setTabText(0, TextPageCaption.text());
    m_tabs->setTabText(1, FilesPageCaption.text());

    m_counterEnabled = false;
    const QString text = sourceText();
    // Line breaks are left out here, unlike in countAfterEdit: "a\nb" shows 2 characters now and 3
    // after the next edit.
    m_counter->setText(
        counterLine({displayRows(text, m_edit->font(), textWidth()), symbolsWithoutBreaks(text)}));
    m_counterEnabled = true;
}

void EditorWindow::countAfterEdit()
{
    // A selection is counted instead of the whole text. Its fixed width is 440 - 16 - 8 = 416 px,
    // just what textWidth gives at the design width without a scroll bar.
    const QTextCursor cursor = m_edit->textCursor();
    const QString text = sourceText();
    // A selection wraps as it would in a box of the design width.
    const int width =
        cursor.hasSelection() ? DesignSize.width() - 16 - 2 * DocumentMargin : textWidth();
    m_counter->setText(
        counterLine({displayRows(text, m_edit->font(), width), symbolsCountingBreaks(text)}));
}

int EditorWindow::textWidth() const
{
    // Taken from the box's own size, which is right even before a hidden box has laid out its
    // viewport.
    int width = m_edit->contentsRect().width() - 2 * DocumentMargin;
    // The policy tells whether the bar is there, because only always on and always off are in use.
    if (m_edit->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= m_edit->verticalScrollBar()->sizeHint().width();
    return width;
}

// Runs after each change of the text, whether typed or set by code, unless m_counterEnabled is
// off. The buttons and the scroll bar go by the whole text, while the counter may show a
// selection.
void EditorWindow::onTextChanged()
{
    if (!m_counterEnabled)
        return;
    countAfterEdit();
    const QString text = m_edit->toPlainText();
    const ButtonVisibility visible = buttonsFor(m_services.edited.edited(), m_kind, text.isEmpty());
    showCommands(visible.commands);
    // Counted again because the counter may have covered a selection only. The width is that of
    // the present policy, so a text near the limit that wraps to 26 rows beside the bar keeps the
    // bar, even if it would need only 25 without it.
    const qsizetype rows = displayRows(text, m_edit->font(), textWidth());
    m_edit->setVerticalScrollBarPolicy(rows >= ScrollBarRows ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    // Both buttons follow the same answer; the one on the hidden page stays out of sight with its
    // page.
    button(Command::AcceptText).setVisible(visible.accept);
    button(Command::AcceptFiles).setVisible(visible.accept);
}

// The accept and save buttons are not in the list: accepting has its own rule, and saving is
// possible with an empty text too.
void EditorWindow::showCommands(bool visible)
{
    for (const Command command : TextCommands)
        button(command).setVisible(visible);
}

void EditorWindow::hideAcceptButtons()
{
    button(Command::AcceptText).hide();
    button(Command::AcceptFiles).hide();
}

void EditorWindow::updateSlotLabel()
{
    // The clipboard has no number, so the label is blank while it is shown.
    const std::optional<int> n = m_services.edited.edited().number();
    m_slotLabel->setText(n ? QString::number(*n) : QString());
}

QString EditorWindow::sourceText() const
{
    const QTextCursor cursor = m_edit->textCursor();
    if (!cursor.hasSelection())
        return m_edit->toPlainText();
    // selectedText() separates paragraphs with U+2029 where toPlainText() has LF. Without the
    // exchange a selection of several lines would count and split as a single one.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// Replaces the selection, or the whole text if there is none, by map's result. textCursor()
// returns a copy, so selecting the document here does not show in the box, and sourceText still
// sees no selection and returns the same whole text.
template <typename Map> void EditorWindow::transformText(Map map)
{
    QTextCursor cursor = m_edit->textCursor();
    const bool selected = cursor.hasSelection();
    if (!selected)
        cursor.select(QTextCursor::Document);
    const int start = cursor.selectionStart();
    const QString mapped = map(sourceText());
    cursor.insertText(mapped);
    // The insertion drops the selection, so it is set again with the new length, which may differ
    // from the old: start 4 and a result of 6 characters select 4 to 10. The same range can then
    // be worked on once more.
    if (selected) {
        cursor.setPosition(start);
        cursor.setPosition(start + static_cast<int>(mapped.size()), QTextCursor::KeepAnchor);
        m_edit->setTextCursor(cursor);
    }
}

// Hands over the whole text, whatever is selected. If nothing was accepted, the buttons stay for
// another try; otherwise they go until the next change of the text.
void EditorWindow::acceptChanges(Page page)
{
    const capture::AcceptOutcome outcome =
        capture::acceptChanges(*m_services.platform.clipboard, m_services.slots, m_services.edited,
                               m_kind, m_edit->toPlainText(), page == Page::Text);
    if (outcome == capture::AcceptOutcome::Nothing)
        return;
    if (m_kind == capture::EditedKind::FileList) {
        m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_edit->moveCursor(QTextCursor::Start);
    }
    updateSlotLabel();
    hideAcceptButtons();
}

void EditorWindow::correctLayout()
{
    transformText([](const QString& text) { return text::ErrorKeyboard(text, 0); });
}

void EditorWindow::copyText(bool cut)
{
    platform::Clipboard& clipboard = *m_services.platform.clipboard;
    clipboard.clear();
    // Taken before a cut removes anything, since sourceText depends on the selection still being
    // there.
    clipboard.setText(sourceText());
    if (!cut)
        return;
    QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    else
        m_edit->clear();
}

void EditorWindow::changeCase(bool upper)
{
    transformText([upper](const QString& text) {
        return upper ? text::upperCase(text) : text::lowerCase(text);
    });
}

// Hides the editor during the dialogs, which therefore have no parent. m_saving has to be set
// before hide() and cleared only after show(): it keeps the focus callback from clearing the text,
// openSlot from replacing it and showEvent from placing the window anew.
void EditorWindow::saveToFile()
{
    m_saving = true;
    hide();
    if (const auto choice = m_services.dialogs.askSaveFile(nullptr, SaveTitle.text(), m_saveName)) {
        // Remembered as typed, without an added ".txt", and offered again until another slot is
        // opened.
        m_saveName = choice->name;
        // The check must use the finished name: for a typed "notes" the file at risk is
        // "notes.txt". The question is asked only if that file exists.
        const QString path = saveFileName(choice->name, choice->filter);
        if (!QFileInfo::exists(path) ||
            m_services.dialogs.confirmReplace(nullptr, ReplaceQuestion.text()))
            writeTextFile(path);
    }
    show();
    raise();
    activateWindow();
    m_edit->setFocus();
    m_saving = false;
}

bool EditorWindow::writeTextFile(const QString& path)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit() puts it in place of the target, so a
    // failed write leaves an existing file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(textFileBytes(m_edit->toPlainText())) >= 0 &&
        file.commit())
        return true;
    m_services.dialogs.showError(nullptr,
                                 SaveFailed.text() + u'\n' + path + u"\n"_s + file.errorString());
    return false;
}

// Acts on the selection if there is one, so a single path can be run out of a longer list. A text
// that names nothing to start or open is passed over without a message.
void EditorWindow::run()
{
    const RunTarget runTarget = runTargetFor(sourceText(), capture::editorPathBase());
    platform::ProgramLauncher& launcher = *m_services.platform.launcher;
    switch (runTarget.action) {
    case RunAction::Start:
        launcher.startDetached(runTarget.target, {}, {});
        break;
    case RunAction::Open:
        launcher.open(runTarget.target);
        break;
    case RunAction::Nothing:
        break;
    }
}

// The input of the file commands other than Run: the paths in the selection or the whole text that
// exist at this moment. Each of those commands gives up on an empty list.
QStringList EditorWindow::commandPaths() const
{
    return capture::existingPaths(sourceText(), &capture::pathExists);
}

void EditorWindow::copyFiles(bool cut)
{
    // Looked up before the clipboard is cleared, so with no existing path its content survives.
    // The text stays in the editor even for a cut.
    const QStringList paths = commandPaths();
    if (paths.isEmpty())
        return;
    platform::Clipboard& clipboard = *m_services.platform.clipboard;
    clipboard.clear();
    capture::copyFilesToClipboard(clipboard, paths, cut);
}

// Returns the chosen folder, or an empty string if the user cancels. Both windows stop staying on
// top and the focus group is paused so that the picker is neither covered nor the cause of hiding
// the editor; all of it is put back before the result is looked at.
QString EditorWindow::pickFolder()
{
    if (m_lastFolder.isEmpty())
        m_lastFolder = QDir::currentPath();
    m_services.focus.pause();
    setStaysOnTop(false);
    m_transfer->setStaysOnTop(false);
    const QString folder = m_services.folderPicker.pick(m_lastFolder);
    setStaysOnTop(true);
    m_transfer->setStaysOnTop(true);
    m_services.focus.resume();
    // A cancelled choice keeps the last folder as the next starting point.
    if (!folder.isEmpty())
        m_lastFolder = folder;
    return folder;
}

// Copy and move differ only in the mode given to the shared dialog. The old list is cleared first,
// so that a call without usable paths cannot leave files of an earlier command in it.
void EditorWindow::transferInto(transfer::Operation mode)
{
    m_transfer->clearFiles();
    const QStringList paths = commandPaths();
    if (paths.isEmpty()) {
        m_transfer->hide();
        return;
    }
    // The paths are fixed before the picker opens, so they come from the text and selection as
    // they were at the click.
    m_transfer->setFiles(paths);
    const QString folder = pickFolder();
    if (folder.isEmpty()) {
        raise();
        activateWindow();
        return;
    }
    // deleteFiles hides this field in the same dialog, so it has to be brought back here.
    m_transfer->setFolderFieldVisible(true);
    m_transfer->setMode(mode);
    m_services.state.destinationFolder = folder;
    m_transfer->setLabels();
    m_transfer->showCentredOn(geometry());
}

// Uses the transfer dialog without its folder field and without a picker; the state still receives
// a folder, the last one chosen or else the current directory.
void EditorWindow::deleteFiles()
{
    m_transfer->clearFiles();
    m_transfer->setFolderFieldVisible(false);
    const QStringList paths = commandPaths();
    if (paths.isEmpty()) {
        m_transfer->hide();
        return;
    }
    if (m_lastFolder.isEmpty())
        m_lastFolder = QDir::currentPath();
    m_transfer->setFiles(paths);
    m_transfer->setMode(transfer::Operation::Delete);
    m_services.state.destinationFolder = m_lastFolder;
    m_transfer->setLabels();
    m_transfer->showCentredOn(geometry());
}

void EditorWindow::showProperties()
{
    const QStringList paths = commandPaths();
    // The platform's window comes first; the editor's own is used when it declines.
    if (!paths.isEmpty() && !m_services.platform.fileProperties->show(paths))
        showOwnProperties(paths);
}

void EditorWindow::showOwnProperties(const QStringList& paths)
{
    // Created at first need and used again afterwards, so new paths replace those shown before.
    if (!m_properties)
        m_properties = std::make_unique<properties::PropertiesWindow>();
    m_properties->showPaths(paths);
    m_properties->show();
    m_properties->raise();
    m_properties->activateWindow();
}

// Passes the paths on in a list file and starts the program with "rename" and the path of that
// file. The start is detached: the editor does not wait for the renaming, and its text keeps the
// old names.
void EditorWindow::renameFiles()
{
    const QStringList paths = commandPaths();
    if (paths.isEmpty())
        return;
    const QString folder =
        m_services.platform.userFolders->appDataFolder() + u"/Quorrin Programs/Veltrane"_s;
    const files::HandOverFile list = files::createHandOverList(folder, {}, 999998, paths);
    // Without the list the new process would have nothing to work on, so it is not started.
    if (!list.ok()) {
        m_services.dialogs.showError(this, RenameListFailed.text() + u'\n' + list.error);
        return;
    }
    m_services.platform.launcher->startDetached(m_services.state.program.file,
                                                {u"rename"_s, list.path}, {});
}

void EditorWindow::closeEditor()
{
    // Focus is handed on while the window is still visible. The text is kept, unlike in
    // hideWithTransferDialog, and the pin is released so that the next opening starts unpinned.
    m_services.focus.handFocusFrom(this);
    hide();
    setPinned(false);
}

void EditorWindow::setPinned(bool pinned)
{
    m_pinned = pinned;
    m_pin->setCurrentSet(pinned ? 1 : 0);
}

void EditorWindow::hideWithTransferDialog()
{
    // Hidden first, so the user does not see the text vanish. Clearing still runs onTextChanged,
    // which hides the commands as well.
    hide();
    m_edit->clear();
    m_transfer->hide();
    m_transfer->clearFiles();
}

void EditorWindow::setStaysOnTop(bool onTop)
{
    BorderlessWindow::setStaysOnTop(this, onTop);
}

// Places the window and refreshes buttons and texts at each show. After a save it does nothing
// more than the base class, so the editor comes back just as it was.
void EditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_saving)
        return;
    // The main window may have moved the editor's place beside itself while the editor was away.
    const app::WindowPlacement& placement = m_services.state.placement;
    const QRect mainWindow(placement.mainWindow, app::MainWindowSize);
    // The move is recorded by moveEvent, so a saved (-9, -9) gives way to the real place once the
    // editor has been shown.
    move(placeWhenShown(QRect(placement.editor.topLeft(), size()), mainWindow,
                        m_services.platform.desktop->workArea()));
    button(Command::AcceptText).hide();
    // Closing leaves the text in the box, so it need not be empty when the window appears again.
    const bool hasText = !m_edit->toPlainText().isEmpty();
    for (const Command command :
         {Command::Run, Command::Layout, Command::CopyFiles, Command::CutFiles})
        button(command).setVisible(hasText);
    setLanguage();
}

void EditorWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // moveTopLeft shifts the rectangle and keeps its size, where setTopLeft would stretch it. The
    // place recorded here is the one showEvent starts from.
    m_services.state.placement.editor.moveTopLeft(pos());
}

void EditorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_services.state.placement.editor.setSize(size());
}

void EditorWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setLanguage();
}

// Resizes the window by dragging the grip. Returns true for events it has used up and false for
// the rest, so that the label still paints and handles its other events.
bool EditorWindow::gripEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_resizing = true;
        // Taken once at the press and kept for the whole drag. Each size then follows from the
        // pointer's present position, and rounding or skipped moves do not add up.
        m_gripOffset =
            gripOffset(geometry(), mouse->position().toPoint(), mouse->globalPosition().toPoint());
        return true;
    }
    // Moves and releases count only after a left press on the grip.
    if (!m_resizing)
        return false;
    if (type == QEvent::MouseMove) {
        resize(gripResize(geometry(), m_gripOffset, mouse->globalPosition().toPoint(),
                          m_services.platform.desktop->workArea().size()));
        // Needed at every step, since resize() alone would leave the parts at their old places.
        resizeComponent();
    } else if (type == QEvent::MouseButtonRelease) {
        m_resizing = false;
    }
    return true;
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_grip)
        return gripEvent(event);
    // Arrow keys with Shift change the selection without changing the text, so textChanged alone
    // would leave the counter behind. The mouse release below is watched for the same reason.
    if (watched == m_edit && type == QEvent::KeyRelease)
        countAfterEdit();
    if (watched == m_edit->viewport() && type == QEvent::MouseButtonRelease) {
        m_counterEnabled = false;
        countAfterEdit();
        m_counterEnabled = true;
    }
    // The events were only observed; passing them on lets the edit box handle them as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace veltrane::ui::editor
