/*
 * Builds the batch renamer window and drives a rename, its undo and its preview. A control's
 * change is copied into m_settings, and recompute() has the model derive the new names from it;
 * applyControls() then decides from the state and the settings what is enabled or visible. The
 * state goes from Editing to Running to Renamed, and an undo leads through Running back to
 * Editing. Renaming and undoing advance one file per timer turn on the shared m_run, which exists
 * from the start of a rename until its undo has finished.
 */
#include "ui/rename/RenameWindow.h"

#include "platform/Clipboard.h"
#include "rename/RenameChecks.h"
#include "rename/RenamePreview.h"
#include "rename/TemplateEngine.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/GlowButton.h"
#include "ui/common/PictureButton.h"
#include "ui/common/pictures/Pictures.h"
#include "ui/rename/RenameTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace veltrane::ui::renamer {

namespace {

// Handed to the frame, which paints the window's background; the window sets no palette or style
// sheet of its own for it.
constexpr QColor Background{191, 219, 255};

// The colour goes into the style sheet as text, so it has to be in a form that Qt style sheets
// accept, such as #FFFFC0. The parent owns the button.
QPushButton* actionButton(QWidget* parent, const QRect& geometry, const QString& colour)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(geometry);
    button->setStyleSheet(
        u"QPushButton { background-color: %1; border: 1px solid #808080; }"_s.arg(colour));
    return button;
}

// A spin field with the range of its number field; a typed value out of the range is refused. A
// field left empty takes 1, except the number of digits, whose range has no value for an empty
// field: it keeps its last value.
class NumberSpinBox final : public QSpinBox {
public:
    // The range has to be set before the value: a new QSpinBox spans 0 to 99 and would cut a start
    // value of 100 down to 99. Limits and value are narrowed to int, the type a spin box works
    // with.
    NumberSpinBox(rename::NumberField field, QWidget* parent, const QRect& geometry, qint64 value)
        : QSpinBox(parent), m_field(field)
    {
        const rename::FieldRange range = fieldRange(field);
        setRange(static_cast<int>(range.lowest), static_cast<int>(range.highest));
        setValue(static_cast<int>(value));
        setGeometry(geometry);
    }

    // Qt calls this when editing ends on text the box does not accept, such as an empty field. The
    // replacement text is written back through `input`, and the value it stands for then arrives
    // as an ordinary change.
    void fixup(QString& input) const override { input = rename::valueOnLeave(m_field, input).text; }

private:
    rename::NumberField m_field;
};

// Places the label without sizing it, since it has no text yet; applyTexts() fits it to its
// caption later.
QLabel* label(QWidget* parent, QPoint position)
{
    auto* text = new QLabel(parent);
    text->move(position);
    return text;
}

// Refills a list in the current language. Without the blocker, clear() would report index -1 on a
// change of language, and the connected handler would cast that to an enum and store it in
// m_settings.
template <std::size_t N> void setItems(QComboBox* list, const std::array<ui::UiText, N>& items)
{
    // The chosen item stays chosen while the texts change language.
    const QSignalBlocker blocker(list);
    // An empty list has index -1, so the first fill chooses entry 0. The index is read before
    // clear(), which would lose it.
    const int chosen = std::max(list->currentIndex(), 0);
    list->clear();
    for (const ui::UiText& item : items)
        list->addItem(item.text());
    list->setCurrentIndex(chosen);
}

} // namespace

// m_services is declared first in the class and so is initialised first; the initialisers after it
// read m_services because the parameter has been moved from. In the body, the controls must exist
// before applyTexts() fills them, and connectControls() comes last so that setting up the controls
// does not run their handlers.
RenameWindow::RenameWindow(RenameWindowServices services, const QStringList& paths)
    : QWidget(nullptr, ui::BorderlessWindow::flagsFor(ui::WindowKind::OwnTaskBarEntry)),
      m_services(std::move(services)),
      m_frame(new ui::BorderlessWindow(this, ui::WindowKind::OwnTaskBarEntry, m_services.drag,
                                       m_services.desktop)),
      m_random(m_services.seed)
{
    setFixedSize(Size);
    setAcceptDrops(true);
    setFont(ui::GlowButton::noteFont());
    m_frame->setBackground(Background);
    m_frame->addDraggableArea(this);
    // The close button and Esc close the window as the desktop would; the process ends with it.
    m_close = new ui::CloseButton(
        m_services.drag, ui::picturesOf(ui::Picture::CloseButton, devicePixelRatioF()), this);
    connect(m_close, &ui::PictureButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The files go in before the start value is limited, because that limit is computed from the
    // model's own count, which can be smaller than that of `paths`.
    m_model.setFiles(paths);
    buildControls();
    applyTexts();
    // The start value leaves room for the counter of the last file.
    m_settings.startValue =
        std::min(m_settings.startValue, rename::startValueLimit(m_model.oldFileNames().size()));
    // The field was built with the value before it was limited, so it is written again. No handler
    // is connected yet, which is why the start preview and the new names are brought up to date by
    // hand below.
    m_start->setValue(static_cast<int>(m_settings.startValue));
    refreshStartPreview();
    recompute();
    applyControls();
    connectControls();

    // Centres the window on the screen. With a screen of 1920 x 1080 at the origin, the centre is
    // (959, 539) and the 670 x 515 window lands at (625, 282).
    QRect placed(QPoint(0, 0), Size);
    placed.moveCenter(m_services.desktop.screenGeometry().center());
    move(placed.topLeft());
}

// The controls are child widgets and are deleted by the base class, after the members. m_model
// therefore goes before m_grid, and the view lets go of it through the model's destroyed signal. A
// pending rename or undo step is dropped with the window, as the timer has the window as its
// receiver.
RenameWindow::~RenameWindow() = default;

// Creates the controls without captions or handlers and takes start values from m_settings where
// it holds them. Positions are relative to the parent: the template check box at (16, 17) in a
// group at (8, 8) appears at (24, 25) in the window.
void RenameWindow::buildControls()
{
    m_templateGroup = new QGroupBox(this);
    m_templateGroup->setGeometry(8, 8, 305, 297);
    QWidget* group = m_templateGroup;
    m_useTemplate = new QCheckBox(group);
    m_useTemplate->setGeometry(16, 17, 273, 17);
    m_useTemplate->setChecked(m_settings.useTemplate);
    m_templateLabel = label(group, {24, 40});
    m_template = new QLineEdit(m_settings.templateText, group);
    m_template->setGeometry(24, 56, 265, 21);
    m_insertLabel = label(group, {24, 83});
    m_insert = new QPushButton(group);
    m_insert->setGeometry(46, 99, 171, 21);
    m_insertMenu = new QMenu(this);
    // The counter's base spans the group, under the check box it belongs to, for the longer of
    // its captions.
    m_decimal = new QRadioButton(group);
    m_decimal->setGeometry(16, 124, 281, 17);
    m_decimal->setChecked(true);
    m_hexadecimal = new QRadioButton(group);
    m_hexadecimal->setGeometry(16, 144, 281, 17);
    m_startLabel = label(group, {24, 168});
    m_start = new NumberSpinBox(rename::NumberField::StartValue, group, {24, 185, 89, 22},
                                m_settings.startValue);
    m_startPreview = label(group, {119, 188});
    m_digitsLabel = label(group, {199, 168});
    m_digits = new NumberSpinBox(rename::NumberField::Digits, group, {199, 185, 90, 22},
                                 m_settings.digits);
    auto* line = new QFrame(group);
    line->setGeometry(24, 213, 265, 1);
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    line->setStyleSheet(u"border-top: 1px dotted #808080;"_s);
    m_deleteCharacters = new QCheckBox(group);
    m_deleteCharacters->setGeometry(24, 220, 265, 17);
    m_deleteFromLabel = label(group, {24, 243});
    m_deleteFrom = new NumberSpinBox(rename::NumberField::DeleteFrom, group, {24, 262, 49, 22},
                                     m_settings.deleteFrom);
    m_deleteCountLabel = label(group, {96, 243});
    m_deleteCount = new NumberSpinBox(rename::NumberField::DeleteCount, group, {96, 262, 49, 22},
                                      m_settings.deleteCount);

    m_replaceGroup = new QGroupBox(this);
    m_replaceGroup->setGeometry(8, 311, 305, 146);
    group = m_replaceGroup;
    m_replaceText = new QCheckBox(group);
    m_replaceText->setGeometry(16, 17, 273, 17);
    m_findLabel = label(group, {24, 40});
    m_find = new QLineEdit(group);
    m_find->setGeometry(24, 56, 265, 21);
    m_replacementLabel = label(group, {24, 83});
    m_replacement = new QLineEdit(group);
    m_replacement->setGeometry(24, 99, 265, 21);
    m_caseSensitive = new QCheckBox(group);
    m_caseSensitive->setGeometry(24, 125, 265, 17);

    m_priorityGroup = new QGroupBox(this);
    m_priorityGroup->setGeometry(8, 459, 305, 48);
    m_priority = new QComboBox(m_priorityGroup);
    m_priority->setGeometry(16, 19, 273, 21);

    m_nameCaseLabel = label(this, {319, 8});
    m_nameCase = new QComboBox(this);
    m_nameCase->setGeometry(319, 27, 343, 21);
    m_extCaseLabel = label(this, {319, 56});
    m_extCase = new QComboBox(this);
    m_extCase->setGeometry(319, 75, 143, 21);
    // The replacement of forbidden characters has a row of its own, its caption before the box:
    // beside the extension's case, the two captions do not fit one row in Russian.
    m_forbiddenLabel = label(this, {319, 105});
    m_forbidden = new QLineEdit(m_settings.forbiddenReplacement, this);
    m_forbidden->setGeometry(481, 102, 181, 21);

    m_grid = new QTableView(this);
    m_grid->setGeometry(319, 129, 343, 297);
    m_grid->setModel(&m_model);
    m_grid->setFrameShape(QFrame::NoFrame);
    // The names shown are worked out from the files and the settings, so cells cannot be edited by
    // hand.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    // Widths can be set only after setModel(), since the header has no sections before that.
    // Together the columns take 150 + 191 = 341 of the grid's 343 pixels.
    m_grid->setColumnWidth(rename::RenameListModel::OldNameColumn, 150);
    m_grid->setColumnWidth(rename::RenameListModel::NewNameColumn, 191);

    m_totalLabel = label(this, {319, 431});
    QFont bold = font();
    bold.setBold(true);
    m_totalLabel->setFont(bold);
    m_count = label(this, {407, 431});
    // No layout resizes this label when its text changes during a run, so the minimum width leaves
    // room for texts such as 12/340.
    m_count->setMinimumWidth(200);

    // The three buttons, the progress bar and the two check boxes below share one area and partly
    // overlap. The visibility flags applied in applyControls() decide which of them show, so a new
    // control here needs such a flag too.
    m_preview = actionButton(this, {319, 451, 121, 21}, u"#FFFFC0"_s);
    m_cancel = actionButton(this, {392, 451, 193, 21}, u"#FFC0C0"_s);
    m_renameButton = actionButton(this, {541, 451, 121, 21}, u"#C0FFC0"_s);
    m_progress = new QProgressBar(this);
    m_progress->setGeometry(319, 460, 343, 47);
    m_progress->setTextVisible(false);
    m_copyToClipboard = new QCheckBox(this);
    m_copyToClipboard->setGeometry(319, 476, 343, 16);
    m_copyToClipboard->setChecked(true);
    m_closeAfterRename = new QCheckBox(this);
    m_closeAfterRename->setGeometry(319, 492, 343, 17);
    m_closeAfterRename->setChecked(true);
}

// To be called once, since a second call would make each change count twice. The handlers store
// the new value in m_settings before they call recompute(), which reads it from there; the three
// switches that enable other fields also call applyControls().
void RenameWindow::connectControls()
{
    connect(m_useTemplate, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.useTemplate = on;
        recompute();
        applyControls();
    });
    connect(m_template, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_settings.templateText = text;
        recompute();
    });
    // The menu opens at the button's top left corner and so covers the button.
    connect(m_insert, &QPushButton::clicked, this,
            [this] { m_insertMenu->popup(m_insert->mapToGlobal(QPoint(0, 0))); });
    // The two radio buttons are siblings and exclude each other, so this one's signal reports a
    // switch in either direction and the decimal button needs no handler.
    connect(m_hexadecimal, &QRadioButton::toggled, this, [this](bool on) {
        m_settings.counterBase =
            on ? rename::CounterBase::Hexadecimal : rename::CounterBase::Decimal;
        recompute();
    });
    // Every value a field takes, typed, stepped or given on leaving the field, counts at once.
    const auto number = [this](rename::NumberField field, QSpinBox* box) {
        // `field` and `box` are captured by copy because they are parameters of the outer lambda
        // and end with its call. The value in the signal is ignored; numberChanged() reads the box
        // itself.
        connect(box, &QSpinBox::valueChanged, this, [=, this] { numberChanged(field, box); });
    };
    number(rename::NumberField::StartValue, m_start);
    number(rename::NumberField::Digits, m_digits);
    number(rename::NumberField::DeleteFrom, m_deleteFrom);
    number(rename::NumberField::DeleteCount, m_deleteCount);
    connect(m_deleteCharacters, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.deleteCharacters = on;
        recompute();
        applyControls();
    });
    connect(m_replaceText, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.replaceText = on;
        recompute();
        applyControls();
    });
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_settings.findText = text;
        recompute();
    });
    connect(m_replacement, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_settings.replacementText = text;
        recompute();
    });
    connect(m_caseSensitive, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.caseSensitive = on;
        recompute();
    });
    connect(m_priority, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The list's index is taken as the enum value, which ties the order of PriorityItems to
        // rename::RenamePriority. The two case lists below work the same way.
        m_settings.priority = static_cast<rename::RenamePriority>(index);
        recompute();
    });
    connect(m_nameCase, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_settings.nameCase = static_cast<rename::NameCaseMode>(index);
        recompute();
    });
    connect(m_extCase, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_settings.extCase = static_cast<rename::ExtCaseMode>(index);
        recompute();
    });
    connect(m_forbidden, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_settings.forbiddenReplacement = text;
        recompute();
    });
    connect(m_preview, &QPushButton::clicked, this, [this] { preview(); });
    connect(m_renameButton, &QPushButton::clicked, this, &RenameWindow::rename);
    connect(m_cancel, &QPushButton::clicked, this, &RenameWindow::undo);
}

// The file count and the replacement box follow their captions, whose width depends on the
// language.
void RenameWindow::placeAfterCaptions()
{
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the gap. A
    // caption at x 319 that is 80 wide ends at 398, so the count starts at 405.
    constexpr int Gap = 6;
    m_count->move(m_totalLabel->geometry().right() + 1 + Gap, m_count->y());
    QRect box = m_forbidden->geometry();
    // setLeft() moves the left edge alone and changes the width, so the box still ends at pixel
    // 661, level with the grid. A caption 140 wide ends at 458, which gives a box from 465 that is
    // 197 wide.
    box.setLeft(m_forbiddenLabel->geometry().right() + 1 + Gap);
    m_forbidden->setGeometry(box);
}

// Runs once from the constructor and again on each change of language, so it has to work on
// controls that already hold texts and choices. A caption set anywhere else would stay in the old
// language.
void RenameWindow::applyTexts()
{
    setWindowTitle(texts::Title.text());
    m_templateGroup->setTitle(texts::TemplateGroup.text());
    m_useTemplate->setText(texts::UseTemplate.text());
    m_templateLabel->setText(texts::TemplateLabel.text());
    m_insertLabel->setText(texts::InsertLabel.text());
    m_insert->setText(texts::InsertButton.text());
    m_decimal->setText(texts::DecimalCounter.text());
    m_hexadecimal->setText(texts::HexCounter.text());
    m_startLabel->setText(texts::StartLabel.text());
    m_digitsLabel->setText(texts::DigitsLabel.text());
    m_deleteCharacters->setText(texts::DeleteCharacters.text());
    m_deleteFromLabel->setText(texts::DeleteFromLabel.text());
    m_deleteCountLabel->setText(texts::DeleteCountLabel.text());
    m_replaceGroup->setTitle(texts::ReplaceGroup.text());
    m_replaceText->setText(texts::ReplaceText.text());
    m_findLabel->setText(texts::FindLabel.text());
    m_replacementLabel->setText(texts::ReplacementLabel.text());
    m_caseSensitive->setText(texts::CaseSensitive.text());
    m_priorityGroup->setTitle(texts::PriorityGroup.text());
    m_nameCaseLabel->setText(texts::NameCaseLabel.text());
    m_extCaseLabel->setText(texts::ExtCaseLabel.text());
    m_forbiddenLabel->setText(texts::ForbiddenLabel.text());
    m_totalLabel->setText(texts::TotalFiles.text());
    m_preview->setText(texts::Preview.text());
    m_cancel->setText(texts::CancelRenaming.text());
    m_renameButton->setText(texts::Rename.text());
    m_copyToClipboard->setText(texts::CopyToClipboard.text());
    m_closeAfterRename->setText(texts::CloseAfterRename.text());
    // The search is recursive and so reaches the labels inside the group boxes. It must come after
    // the texts are set and before placeAfterCaptions(), which reads the new widths.
    for (QLabel* text : findChildren<QLabel*>())
        text->adjustSize();
    m_count->setMinimumWidth(200);
    placeAfterCaptions();

    setItems(m_priority, texts::PriorityItems);
    setItems(m_nameCase, texts::NameCaseItems);
    setItems(m_extCase, texts::ExtCaseItems);
    m_model.retranslate();

    // Clearing deletes the old actions along with their connections, so a change of language does
    // not leave entries twice.
    m_insertMenu->clear();
    for (const rename::TemplateTag& item : rename::TemplateTags) {
        if (item.separatorBefore)
            m_insertMenu->addSeparator();
        // The caption is for display; what gets inserted is the tag itself, whatever the language.
        // The view is copied into the handler but not the characters it points to, so these have
        // to outlive the menu.
        const QStringView tag = item.tag;
        m_insertMenu->addAction(tagCaption(item), this, [this, tag] { chooseTag(tag); });
    }
}

// Derives what is enabled and visible from m_state and three switches in m_settings, not from the
// check boxes. It has to be called after any of these four changes, and after the new value has
// been stored.
void RenameWindow::applyControls()
{
    const rename::RenamerControls controls = controlsFor(
        m_state, m_settings.useTemplate, m_settings.deleteCharacters, m_settings.replaceText);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_useTemplate, m_replaceText, m_priority, m_nameCaseLabel, m_nameCase, m_extCaseLabel,
             m_extCase, m_forbiddenLabel, m_forbidden})
        widget->setEnabled(controls.settings);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_templateLabel, m_template, m_insertLabel, m_insert, m_decimal, m_hexadecimal,
             m_startLabel, m_start, m_startPreview, m_digitsLabel, m_digits, m_deleteCharacters})
        widget->setEnabled(controls.templateControls);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_deleteFromLabel, m_deleteFrom,
                                                           m_deleteCountLabel, m_deleteCount})
        widget->setEnabled(controls.deletionFields);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_findLabel, m_find, m_replacementLabel,
                                                           m_replacement, m_caseSensitive})
        widget->setEnabled(controls.replaceControls);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_preview, m_renameButton,
                                                           m_copyToClipboard, m_closeAfterRename})
        widget->setVisible(controls.actionsShown);
    m_cancel->setVisible(controls.cancelShown);
    m_progress->setVisible(controls.progressShown);
}

// Changes of state go through here so that the controls follow at once; assigning m_state directly
// would leave the wrong buttons on show.
void RenameWindow::setState(rename::RenamerState state)
{
    m_state = state;
    applyControls();
}

// Works out the new names from the current settings. The count is rewritten only when the model
// returns true; otherwise the label keeps its text. The random generator is seeded once, in the
// constructor, and kept for the life of the window.
void RenameWindow::recompute()
{
    if (m_model.recompute(m_settings, m_random))
        m_count->setText(QString::number(m_model.oldFileNames().size()));
}

// The label is resized along with its text because no layout does it, and a longer number would
// otherwise be cut off.
void RenameWindow::refreshStartPreview()
{
    m_startPreview->setText(rename::startValuePreview(m_settings.startValue, m_settings.digits));
    m_startPreview->adjustSize();
}

// Stores a number field's value once the box and the permitted value agree. If the limit is 900
// and the box holds 950, setValue(900) calls this method again; that inner call finds both equal
// and stores 900, and the outer one returns without storing anything.
void RenameWindow::numberChanged(rename::NumberField field, QSpinBox* box)
{
    // When the text gives no value, the box's own value stands in, so the comparison below holds
    // and that value is stored.
    const qint64 value = valueOnChange(field, box->cleanText(), m_model.oldFileNames().size())
                             .value_or(box->value());
    if (value != box->value()) {
        // Writing the limited value back reports the change again.
        box->setValue(static_cast<int>(value));
        return;
    }
    switch (field) {
    case rename::NumberField::StartValue:
        m_settings.startValue = value;
        break;
    case rename::NumberField::Digits:
        m_settings.digits = static_cast<int>(value);
        break;
    case rename::NumberField::DeleteFrom:
        m_settings.deleteFrom = static_cast<int>(value);
        break;
    case rename::NumberField::DeleteCount:
        m_settings.deleteCount = static_cast<int>(value);
        break;
    }
    // The sample start value depends on these two fields alone.
    if (field == rename::NumberField::StartValue || field == rename::NumberField::Digits)
        refreshStartPreview();
    recompute();
}

// Hands the caret and the selection to insertTag() and puts its result into the field. With
// nothing selected, selectionStart() is -1 and the length 0. No recompute() is needed here,
// because setText() triggers the field's own handler.
void RenameWindow::chooseTag(QStringView tag)
{
    const rename::TemplateEdit edit =
        rename::insertTag(m_template->text(), m_template->cursorPosition(),
                          m_template->selectionStart(), m_template->selectedText().size(), tag);
    m_template->setText(edit.text);
    // setText() leaves the caret at the end of the text, so it is put back afterwards. The focus
    // returns to the field so that typing can go on from there.
    m_template->setCursorPosition(static_cast<int>(edit.caret));
    m_template->setFocus();
}

// Checks the new names before any file is touched; a failed check shows its message and leaves the
// window in Editing. Old and new paths are matched by position in their lists.
void RenameWindow::rename()
{
    if (m_state != rename::RenamerState::Editing)
        return;
    const QStringList& oldPaths = m_model.oldFileNames();
    const rename::CheckFailure failure = rename::checkNewNames(oldPaths, m_model.newFileNames());
    if (failure != rename::CheckFailure::None) {
        m_services.showError(rename::checkMessage(failure));
        return;
    }
    m_run = std::make_unique<rename::RenameRun>(
        oldPaths, rename::renamedPaths(oldPaths, m_model.newFileNames()));
    // Progress counts from 0, so five files give the range 0 to 4. With one file or none the range
    // is 0 to 0, which Qt shows as a busy indicator.
    m_progress->setRange(0, static_cast<int>(std::max<qsizetype>(m_run->size() - 1, 0)));
    m_progress->setValue(0);
    // The state changes before the first step is scheduled, so a second call that arrives in
    // between is turned away by the check at the top.
    setState(rename::RenamerState::Running);
    // One file per turn of the event loop: the progress is painted and the close button answers
    // between two files.
    QTimer::singleShot(0, this, &RenameWindow::renameStep);
}

// Renames one file and schedules itself again. For three files the label shows 0/3, 1/3 and 2/3,
// the number finished before each step, and a fourth call finds the run complete. Testing for the
// end first also lets an empty run end without touching a file.
void RenameWindow::renameStep()
{
    const qsizetype n = m_run->size();
    if (m_run->renameFinished()) {
        renameEnded();
        return;
    }
    const auto i = static_cast<int>(m_run->renamedCount());
    m_progress->setValue(i);
    m_count->setText(u"%1/%2"_s.arg(i).arg(n));
    if (!m_run->renameNext()) {
        stopRun();
        return;
    }
    QTimer::singleShot(0, this, &RenameWindow::renameStep);
}

// The clipboard is filled first because the window may close right after. When it closes,
// runEnded() is emitted before close() and the state stays Running; otherwise the signal comes
// last, so that listeners find the state Renamed.
void RenameWindow::renameEnded()
{
    const qsizetype n = m_run->size();
    if (m_copyToClipboard->isChecked() && m_services.clipboard)
        m_services.clipboard->setFileList(m_run->renamedPaths(), false);
    if (m_closeAfterRename->isChecked()) {
        Q_EMIT runEnded();
        close();
        return;
    }
    // The steps stop at one less than the total, so the full count is written here.
    m_count->setText(u"%1/%2"_s.arg(n).arg(n));
    setState(rename::RenamerState::Renamed);
    Q_EMIT runEnded();
}

// Serves both a failed rename and a failed undo, and no further step is scheduled. The state is
// still Running while the message is open, so rename() and undo() do nothing until it is
// dismissed. m_run is kept, as a later undo() needs it.
void RenameWindow::stopRun()
{
    // The files handled so far keep their names; the undo button offers to give back the ones
    // that carry new names.
    m_services.showError(m_run->error());
    setState(rename::RenamerState::Renamed);
    Q_EMIT runEnded();
}

// The progress bar is not reset: undoStep() counts down from wherever the last run left it.
void RenameWindow::undo()
{
    if (m_state != rename::RenamerState::Renamed || !m_run)
        return;
    setState(rename::RenamerState::Running);
    QTimer::singleShot(0, this, &RenameWindow::undoStep);
}

// Gives one file its old name back per turn, like renameStep(). When the run is done, it is
// discarded before the window returns to Editing, the label shows the plain file count again, and
// the next rename() builds a new run.
void RenameWindow::undoStep()
{
    if (m_run->undoFinished()) {
        m_run.reset();
        m_count->setText(QString::number(m_model.oldFileNames().size()));
        setState(rename::RenamerState::Editing);
        Q_EMIT runEnded();
        return;
    }
    // After five renamed files the bar stands at 4, so the undo steps show 3, 2, 1, 0 and 0; the
    // lower limit keeps the last one from going to -1.
    const int position = std::max(m_progress->value() - 1, 0);
    m_progress->setValue(position);
    m_count->setText(u"%1/%2"_s.arg(position).arg(m_run->size()));
    if (!m_run->undoNext()) {
        stopRun();
        return;
    }
    QTimer::singleShot(0, this, &RenameWindow::undoStep);
}

// Writes a page from the old paths and the paths they would get, without renaming anything. If
// writing fails, the error is shown and the result is empty; otherwise the path is returned
// whatever openUrl() reports.
QString RenameWindow::preview()
{
    const QStringList& oldPaths = m_model.oldFileNames();
    const rename::PreviewFile file = rename::writePreviewPage(
        m_services.previewFolder,
        rename::previewPage(oldPaths, rename::renamedPaths(oldPaths, m_model.newFileNames())));
    if (!file.ok()) {
        m_services.showError(file.error);
        return {};
    }
    m_services.openUrl(QUrl::fromLocalFile(file.path));
    return file.path;
}

void RenameWindow::dropPaths(const QStringList& paths)
{
    // Files dropped while a rename runs or waits for its undo would not match the run's lists.
    if (m_state != rename::RenamerState::Editing)
        return;
    // Appending changes the file count and the list the names are computed from, so both are
    // brought up to date at once.
    m_model.appendFiles(paths);
    recompute();
}

// Qt delivers a drop only after the drag has been accepted, so this keeps files out during a run.
// Links of any kind pass here; dropEvent() sorts out those that are not local files.
void RenameWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_state == rename::RenamerState::Editing && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Events also arrive while the constructor runs, for instance after setFont(), when the controls
// do not exist yet. The test for the event type keeps applyTexts() from running on those.
void RenameWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
}

void RenameWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    dropPaths(paths);
    event->acceptProposedAction();
}

} // namespace veltrane::ui::renamer
