/*
 * Keeps a dialog responsive during a transfer by running the event loop from inside the transfer's
 * own callbacks. A progress report reads the clock and returns early unless events are due or the
 * window should appear; otherwise it updates the window and handles pending events. A Cancel click
 * handled there only sets a flag, which the transfer reads back through cancelRequested(). A
 * failed item opens a modal message, and the button clicked in it is mapped to the answer by its
 * object name.
 */
#include "ui/progress/ProgressWindow.h"

#include "ui/progress/CopyHelperTexts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltrane::ui::progress {
namespace {

constexpr int PathWidth = 420;
// Has to match the scale of progressPermille(), since QProgressBar ignores a value outside its
// range.
constexpr int BarMaximum = 1000;

} // namespace

ProgressWindow::ProgressWindow(files::Operation operation, QWidget* parent)
    : QDialog(parent), m_path(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(cancelCaption(), this))
{
    setWindowTitle(transferTitle(operation));
    m_path->setMinimumWidth(PathWidth);
    // Without this QLabel guesses the format, and a file name that looks like markup would be
    // rendered as rich text.
    m_path->setTextFormat(Qt::PlainText);
    m_bar->setRange(0, BarMaximum);
    m_bar->setValue(0);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_path);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
}

void ProgressWindow::showProgress(const files::TransferProgress& progress)
{
    // The middle is cut so that the start of the path and the file name both stay readable; the
    // tooltip keeps the full path.
    m_path->setText(
        QFontMetrics(m_path->font()).elidedText(progress.currentPath, Qt::ElideMiddle, PathWidth));
    m_path->setToolTip(progress.currentPath);
    m_bar->setValue(progressPermille(progress));
}

// QDialog::reject() is deliberately not called, as it would hide the dialog. The flag is never
// cleared, so the button is disabled after the first request.
void ProgressWindow::reject()
{
    m_cancelRequested = true;
    m_cancel->setEnabled(false);
}

std::unique_ptr<QMessageBox> createErrorMessage(files::Operation operation,
                                                const files::TransferError& error, QWidget* parent)
{
    auto message = std::make_unique<QMessageBox>(parent);
    message->setIcon(QMessageBox::Warning);
    message->setWindowTitle(transferTitle(operation));
    message->setTextFormat(Qt::PlainText);
    message->setText(transferFailure(operation) + u'\n' + error.path);
    message->setInformativeText(transferReason(error));
    QPushButton* skip = message->addButton(skipCaption(), QMessageBox::AcceptRole);
    QPushButton* cancel = message->addButton(cancelCaption(), QMessageBox::RejectRole);
    // answerOf() recognises the button by this name, which stays the same whatever language the
    // caption is in.
    skip->setObjectName(QStringLiteral("skip"));
    message->setDefaultButton(skip);
    message->setEscapeButton(cancel);
    return message;
}

files::ErrorAnswer answerOf(const QMessageBox& message)
{
    const QAbstractButton* clicked = message.clickedButton();
    // A null button, as when nothing was clicked, falls to Cancel.
    return clicked && clicked->objectName() == QStringLiteral("skip") ? files::ErrorAnswer::Skip
                                                                      : files::ErrorAnswer::Cancel;
}

WindowedTransferObserver::WindowedTransferObserver(files::Operation operation, Clock clock)
    : m_operation(operation), m_clock(std::move(clock)), m_window(operation)
{
    // The timer must be running before m_start is read from it below. The lambda holds `this`,
    // which ties the clock to this object.
    if (!m_clock) {
        m_elapsed.start();
        m_clock = [this] { return m_elapsed.elapsed(); };
    }
    m_start = m_clock();
}

void WindowedTransferObserver::progress(const files::TransferProgress& progress)
{
    const qint64 now = m_clock();
    const bool due = now - m_lastEvents >= EventIntervalMs;
    // Appearing does not wait for the event interval: with a start at 0 and events last handled at
    // 490, a call at 505 is not due (15 < 30) but still shows the window (505 >= 500).
    const bool appears = !m_window.isVisible() && now - m_start >= ShowDelayMs;
    if (!due && !appears)
        return;
    m_lastEvents = now;
    if (appears)
        m_window.show();
    if (m_window.isVisible())
        m_window.showProgress(progress);
    // Comes after the update so that the new values can be painted now; clicks on Cancel are also
    // delivered here.
    QCoreApplication::processEvents();
}

files::ErrorAnswer WindowedTransferObserver::error(const files::TransferError& error)
{
    // A window that is still hidden is not used as parent. Time spent in the message counts
    // towards ShowDelayMs, because m_start does not move.
    QWidget* parent = m_window.isVisible() ? &m_window : nullptr;
    const std::unique_ptr<QMessageBox> message = createErrorMessage(m_operation, error, parent);
    message->exec();
    return answerOf(*message);
}

} // namespace veltrane::ui::progress
