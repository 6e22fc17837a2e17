#pragma once

#include "files/FileTransfer.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace veltrane::ui::progress {

// The progress window of one transfer: the current path, a bar and Cancel. Closing the window
// or pressing Escape asks to cancel, as Cancel does; the window stays until the transfer ends.
class ProgressWindow final : public QDialog {
    Q_OBJECT

public:
    ProgressWindow(files::Operation operation, QWidget* parent = nullptr);

    void showProgress(const files::TransferProgress& progress);
    bool cancelRequested() const { return m_cancelRequested; }

    void reject() override;

private:
    QLabel* m_path;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelRequested = false;
};

// The error message of one failed item: the path and why, with Skip and Cancel.
std::unique_ptr<QMessageBox> createErrorMessage(files::Operation operation,
                                                const files::TransferError& error,
                                                QWidget* parent = nullptr);
// The answer the message was closed with; Cancel unless Skip was chosen.
files::ErrorAnswer answerOf(const QMessageBox& message);

// Shows a transfer that runs on this thread: the progress window once it has taken
// ShowDelayMs, kept painted and answering between files and chunks, and an error message
// for each failed item.
class WindowedTransferObserver final : public files::TransferObserver {
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    static constexpr qint64 ShowDelayMs = 500;
    // How often pending window events are handled while the transfer runs.
    static constexpr qint64 EventIntervalMs = 30;

    WindowedTransferObserver(files::Operation operation, Clock clock = {});

    void progress(const files::TransferProgress& progress) override;
    files::ErrorAnswer error(const files::TransferError& error) override;
    bool cancelRequested() override { return m_window.cancelRequested(); }

    ProgressWindow& window() { return m_window; }

private:
    files::Operation m_operation;
    QElapsedTimer m_elapsed;
    Clock m_clock;
    qint64 m_start;
    qint64 m_lastEvents = -EventIntervalMs;
    ProgressWindow m_window;
};

} // namespace veltrane::ui::progress
