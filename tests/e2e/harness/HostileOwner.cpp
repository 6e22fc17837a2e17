/*
 * Runs the misbehaving clipboard owner as a child process and follows it through the lines it
 * prints: "ready" at the start, then "listed" and "answered", which are counted whenever a counter
 * is asked for.
 */
#include "harness/HostileOwner.h"

namespace veltrane::e2e {

HostileOwner::HostileOwner(const QStringList& arguments, const QProcessEnvironment& environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(VELTRANE_HOSTILE_OWNER), arguments);
    m_ready = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
}

HostileOwner::~HostileOwner()
{
    m_process.kill();
    m_process.waitForFinished();
}

int HostileOwner::lists()
{
    readOutput();
    return m_lists;
}

int HostileOwner::answers()
{
    readOutput();
    return m_answers;
}

void HostileOwner::readOutput()
{
    // A timeout of 0 collects what has arrived without waiting. An unfinished line stays buffered
    // for the next call.
    m_process.waitForReadyRead(0);
    while (m_process.canReadLine()) {
        const QByteArray line = m_process.readLine().trimmed();
        m_lists += line == "listed" ? 1 : 0;
        m_answers += line == "answered" ? 1 : 0;
    }
}

} // namespace veltrane::e2e
