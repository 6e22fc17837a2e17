/*
 * Shows an editable list of paths and a destination folder, and hands both to a separate helper
 * process when the execute button is clicked. The current mode selects the texts as well as the
 * operation passed on. The folder field and the shared state mirror each other: an edit is written
 * to the state at once, and showing or activating the window reads the state back. Each change of
 * the list recounts its rows to decide on the scroll bar. Choosing a folder is bracketed by
 * signals so that other windows can react.
 */
#include "ui/transfer/TransferDialog.h"

#include "app/AppState.h"
#include "platform/FileOperations.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/GlowButton.h"
#include "ui/common/PictureButton.h"
#include "ui/common/pictures/Pictures.h"
#include "ui/transfer/FaceGlowButton.h"
#include "ui/transfer/TransferRules.h"
#include "ui/transfer/TransferTexts.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace veltrane::ui::transfer {
namespace {

constexpr QRgb BackgroundColour = 0xFF89B9F3;
constexpr QRgb HeadingColour = 0xFF000000;
constexpr QRgb HoveredHeadingColour = 0xFFFFFFFF;

QFont executeFont()
{
    // The size is in pixels because the button has a fixed pixel geometry; a point size would vary
    // with the screen's font resolution.
    QFont font(u"Times New Roman"_s);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// Labels draw with WindowText, the edit boxes with Text on Base, so setting all three roles lets
// one helper serve both kinds of widget.
void setTextColours(QWidget* widget, QRgb text, QRgb base)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(text));
    palette.setColor(QPalette::Text, QColor(text));
    palette.setColor(QPalette::Base, QColor(base));
    widget->setPalette(palette);
}

// A block's text comes without its paragraph break, but a line separator typed inside the
// paragraph stays in it; listLines() splits those later. An empty box still has one block, so the
// result is then a single empty string.
QStringList paragraphsOf(const QPlainTextEdit& box)
{
    QStringList paragraphs;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text());
    return paragraphs;
}

} // namespace

// The state, launcher and picker are kept as references and must outlive the dialog.
TransferDialog::TransferDialog(app::AppState& state, ui::DragState& drag,
                               platform::ProgramLauncher& launcher, platform::FolderPicker& picker,
                               const platform::Desktop& desktop, QWidget* parent)
    : QWidget(parent, ui::BorderlessWindow::flagsFor(ui::WindowKind::StayOnTop)), m_state(state),
      m_launcher(launcher), m_picker(picker)
{
    m_frame = new ui::BorderlessWindow(this, ui::WindowKind::StayOnTop, drag, desktop);
    setWindowTitle(u"Veltrane files"_s);
    setFixedSize(Size);
    const qreal ratio = devicePixelRatioF();
    m_frame->setBackground(ui::windowBackground(Size, {QColor(BackgroundColour)}, ratio));
    m_frame->addDraggableArea(this);

    const QFont tahoma = ui::GlowButton::noteFont();
    // The heading spans the list below it, for the longer Russian headings.
    m_listHeading = new QLabel(this);
    m_listHeading->setGeometry(8, 40, 409, 13);
    m_listHeading->setFont(tahoma);
    setTextColours(m_listHeading, HeadingColour, BackgroundColour);
    m_frame->addDraggableArea(m_listHeading);

    m_list = new QPlainTextEdit(this);
    m_list->setGeometry(8, 59, 409, 140);
    m_list->setFont(tahoma);
    setTextColours(m_list, HeadingColour, BackgroundColour);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Connected before any text is set, so that setFiles() and clearFiles() update the bar through
    // this signal and need no call of their own.
    connect(m_list, &QPlainTextEdit::textChanged, this, &TransferDialog::updateScrollBar);

    m_folderHeading = new QLabel(this);
    m_folderHeading->move(8, 200);
    m_folderHeading->setFont(tahoma);
    setFolderHeadingHovered(false);
    m_folderHeading->installEventFilter(this);
    m_frame->addClickableArea(m_folderHeading, [this] { pickFolder(); });

    m_folderField = new QLineEdit(this);
    m_folderField->setGeometry(11, 216, 406, 16);
    m_folderField->setFrame(false);
    m_folderField->setFont(tahoma);
    setTextColours(m_folderField, HeadingColour, BackgroundColour);
    // Every change of the text reaches the shared state, whether typed, picked or set by code.
    // Setting the field from the state cannot loop, because an unchanged text emits no signal.
    connect(m_folderField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_state.destinationFolder = text; });

    m_execute = new FaceGlowButton(this);
    m_execute->setGeometry(104, 8, 209, 32);
    m_execute->setFont(executeFont());
    connect(m_execute, &FaceGlowButton::clicked, this, &TransferDialog::execute);

    m_menuButton = new FaceGlowButton(this);
    m_menuButton->setGeometry(312, 8, 19, 32);
    m_menuButton->setPicture(ui::pixmap(ui::Picture::ModeMenuButton, ui::Variant::Normal, ratio));
    buildMenu();
    // The button's position is relative to the dialog, hence the dialog's own mapToGlobal(). The
    // menu opens with its corner on the button's top left corner, and popup() returns without
    // waiting for a choice.
    connect(m_menuButton, &FaceGlowButton::clicked, this,
            [this] { m_menu->popup(mapToGlobal(m_menuButton->pos())); });

    m_close = new ui::CloseButton(drag, ui::picturesOf(ui::Picture::CloseButton, ratio), this);
    connect(m_close, &ui::PictureButton::clicked, this, &TransferDialog::closeToEditor);

    auto* escape = new QShortcut(Qt::Key_Escape, this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TransferDialog::closeToEditor);

    // Only the texts are set here; the folder field gets its value from the state in showEvent().
    applyLabels(transferLabels(m_mode));
}

TransferDialog::~TransferDialog() = default;

void TransferDialog::buildMenu()
{
    m_menu = new QMenu(this);
    // The lambda captures the mode by value, since the action fires long after buildMenu() has
    // returned.
    const auto item = [this](QStringView text, Operation mode) {
        connect(m_menu->addAction(text.toString()), &QAction::triggered, this,
                [this, mode] { chooseMode(mode); });
    };
    item(MoveItem, Operation::Move);
    item(CopyItem, Operation::Copy);
    item(DeleteItem, Operation::Delete);
    m_menu->addSeparator();
    // Taking the focus back is what closes the menu.
    connect(m_menu->addAction(HideMenuItem.toString()), &QAction::triggered, this,
            [this] { activateWindow(); });
}

void TransferDialog::setFiles(const QStringList& paths)
{
    // Each path becomes a paragraph of its own, which is how paragraphsOf() gets the paths back
    // along with the user's edits.
    m_list->setPlainText(paths.join(u'\n'));
}

void TransferDialog::clearFiles()
{
    m_list->clear();
}

void TransferDialog::setFolderFieldVisible(bool visible)
{
    m_folderField->setVisible(visible);
}

void TransferDialog::setMode(Operation mode)
{
    m_mode = mode;
}

void TransferDialog::setLabels()
{
    applyLabels(transferLabels(m_mode));
    m_folderField->setText(m_state.destinationFolder);
}

void TransferDialog::applyLabels(const TransferLabels& labels)
{
    m_listHeading->setText(labels.listHeading);
    m_folderHeading->setText(labels.folderHeading);
    m_folderHeading->adjustSize();
    m_execute->setText(labels.executeCaption);
}

void TransferDialog::showCentredOn(const QRect& editorFrame)
{
    // Moved before it is shown, so that the window does not first appear at its old place.
    move(centredOn(editorFrame, Size));
    show();
    raise();
    activateWindow();
}

void TransferDialog::setStaysOnTop(bool onTop)
{
    ui::BorderlessWindow::setStaysOnTop(this, onTop);
}

bool TransferDialog::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TransferDialog::execute()
{
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    const files::HandOverFile list =
        startTransfer(m_state, m_launcher, m_mode, listLines(paragraphsOf(*m_list)));
    m_list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    if (!list.ok()) {
        // open() does not block, so the box has to live on the heap and delete itself when closed.
        // The dialog stays visible with its list intact, ready for another try.
        auto* message = new QMessageBox(QMessageBox::Critical, windowTitle(), list.error,
                                        QMessageBox::Ok, this);
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->open();
        return;
    }
    hide();
}

void TransferDialog::chooseMode(Operation mode)
{
    // The mode has to be set first, as setLabels() takes its texts from it.
    setMode(mode);
    setLabels();
}

// The order matters: listeners are told and the stay-on-top flag is dropped before pick() runs,
// and both are undone in reverse order after it returns. Nothing in between returns early, so each
// pickerRunning(true) is followed by a pickerRunning(false).
void TransferDialog::pickFolder()
{
    setFolderHeadingHovered(false);
    Q_EMIT pickerRunning(true);
    setStaysOnTop(false);
    const QString chosen =
        m_picker.pick(m_lastPicked.isEmpty() ? QDir::currentPath() : m_lastPicked);
    // An empty result means no folder was chosen; the field, the state and the remembered folder
    // then stay as they were.
    if (!chosen.isEmpty()) {
        m_lastPicked = chosen;
        // Setting the field also stores the folder in the shared state. This has to come before
        // activateWindow(), because activation refills the field from that state.
        m_folderField->setText(chosen);
    }
    activateWindow();
    setStaysOnTop(true);
    Q_EMIT pickerRunning(false);
    m_folderHeading->update();
}

// The request is emitted before hiding, so the editor can take the focus while this window is
// still there to give it up.
void TransferDialog::closeToEditor()
{
    Q_EMIT editorFocusRequested();
    hide();
}

void TransferDialog::updateScrollBar()
{
    // Rows are counted at the width the text has without a scroll bar, so that showing the bar
    // never changes the count that called for it.
    const qreal width = m_list->contentsRect().width() - 2 * m_list->document()->documentMargin();
    const int rows = displayRows(paragraphsOf(*m_list), m_list->document()->defaultFont(), width);
    m_list->setVerticalScrollBarPolicy(listNeedsScrollBar(rows) ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
}

void TransferDialog::setFolderHeadingHovered(bool hovered)
{
    setTextColours(m_folderHeading, hovered ? HoveredHeadingColour : HeadingColour,
                   BackgroundColour);
    if (hovered)
        m_folderHeading->setCursor(Qt::PointingHandCursor);
    else
        m_folderHeading->unsetCursor();
}

void TransferDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event also arrives on losing activation, which is ignored. On gaining it, the texts
    // follow a language change and the field follows a folder set elsewhere in the meantime.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setLabels();
}

void TransferDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Fills the field even if the window is shown without being activated.
    m_folderField->setText(m_state.destinationFolder);
}

bool TransferDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_folderHeading) {
        if (event->type() == QEvent::Enter)
            setFolderHeadingHovered(true);
        else if (event->type() == QEvent::Leave)
            setFolderHeadingHovered(false);
    }
    // The event is only observed and goes on to the label, so its normal handling is kept.
    return QWidget::eventFilter(watched, event);
}

} // namespace veltrane::ui::transfer
