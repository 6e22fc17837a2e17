#include "ClipboardCycler.h"

#ifndef VELTRANE_CLIPBOARD_CYCLER
#error "VELTRANE_CLIPBOARD_CYCLER must name the clipboard cycling tool"
#endif

using namespace Qt::StringLiterals;

namespace veltrane::e2e {

ClipboardCycler::ClipboardCycler(const QProcessEnvironment& environment, const QString& filesFolder,
                                 int first, int count)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(VELTRANE_CLIPBOARD_CYCLER),
                    {filesFolder, QString::number(first), QString::number(count)});
    m_started = m_process.waitForStarted();
}

ClipboardCycler::~ClipboardCycler()
{
    kill();
}

std::optional<ClipboardCycler::Report> ClipboardCycler::next(int timeoutMs)
{
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(timeoutMs))
            return std::nullopt;
    }
    const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
    bool isNumber = false;
    const int index = words.value(1).toInt(&isNumber);
    if (words.size() != 2 || !isNumber || (words[0] != "read" && words[0] != "missed"))
        return std::nullopt;
    return Report{index, words[0] == "read"};
}

void ClipboardCycler::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

QString ClipboardCycler::describe() const
{
    return u"clipboard cycler %1 (%2)"_s.arg(m_process.arguments().join(u' '),
                                             m_process.errorString());
}

} // namespace veltrane::e2e
