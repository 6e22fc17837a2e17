/*
 * Runs a transfer to its end on the calling thread, then reports copies whose permissions were not
 * kept. Each run has its own observer, while the clock and the temporary file log are shared by
 * all runs.
 */
#include "ui/progress/LocalFileOperations.h"

#include "ui/progress/CopyHelperTexts.h"

#include <QMessageBox>

namespace veltrane::ui::progress {

// The log is not owned; when given, it must outlive this object.
LocalFileOperations::LocalFileOperations(WindowedTransferObserver::Clock clock,
                                         files::TemporaryFileLog* temporaries)
    : m_clock(std::move(clock)), m_temporaries(temporaries)
{}

void LocalFileOperations::run(Operation operation, const QStringList& sources,
                              const QString& targetFolder)
{
    WindowedTransferObserver observer(operation, m_clock);
    const files::TransferResult result =
        files::FileTransfer(observer, nullptr, m_temporaries).run(operation, sources, targetFolder);
    const QString modes = modesNotKeptMessage(result);
    if (modes.isEmpty())
        return;
    QMessageBox message(QMessageBox::Warning, transferTitle(operation), modes, QMessageBox::Ok);
    // The message contains a file path, and the default format would render text that looks like
    // HTML as markup.
    message.setTextFormat(Qt::PlainText);
    message.exec();
}

} // namespace veltrane::ui::progress
