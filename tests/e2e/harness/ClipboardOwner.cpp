#include "harness/ClipboardOwner.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace veltrane::e2e {

ClipboardOwner::ClipboardOwner(const Formats& formats, const QProcessEnvironment& environment,
                               const QString& folder, int exitAfterMs)
{
    static int serial = 0;
    QStringList arguments;
    if (exitAfterMs >= 0)
        arguments << u"--exit-after"_s << QString::number(exitAfterMs);
    for (const auto& [type, bytes] : formats) {
        const QString file = folder + u"/clipboard-format-"_s + QString::number(++serial);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return;
        arguments << type + u'=' + file;
    }
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(VELTRANE_CLIPBOARD_OWNER), arguments);
    m_ready = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
}

ClipboardOwner::~ClipboardOwner()
{
    kill();
}

void ClipboardOwner::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

QString ClipboardOwner::describe() const
{
    return u"clipboard owner %1 (%2)"_s.arg(m_process.arguments().join(u' '),
                                            m_process.errorString());
}

} // namespace veltrane::e2e
