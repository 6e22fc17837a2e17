/*
 * Hands programs and documents over to Qt and returns whether Qt accepted the request.
 */
#include "platform/linux/QtProgramLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace veltrane::platform::linux_backend {

bool QtProgramLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool QtProgramLauncher::open(const QString& pathOrUrl)
{
    // An absolute path is not parsed as a URL, since in "/tmp/a#b" the "#b" would be taken for a
    // fragment.
    const QUrl url = QDir::isAbsolutePath(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl)
                                                     : QUrl(pathOrUrl, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace veltrane::platform::linux_backend
