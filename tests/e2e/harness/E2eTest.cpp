/*
 * Builds and clears away the surroundings of one test: a sandbox, the tools acting in it, and the
 * programs and clipboard owners started along the way. The sandbox comes first in SetUp because
 * the environment, the logs and the paths all derive from it, and it goes last in TearDown, after
 * the processes using it. Started objects are owned by the fixture, so references handed out hold
 * until TearDown. The program's state is observed from outside, through its data files, its lock
 * and /proc.
 */
#include "E2eTest.h"

#include "DesktopSession.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <iostream>

#ifndef VELTRANE_BINARY
#error "VELTRANE_BINARY must name the program under test"
#endif

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

void E2eTest::SetUp()
{
    ASSERT_NE(DesktopSession::instance(), nullptr) << "no test desktop";
    m_sandbox = std::make_unique<Sandbox>(QString::fromUtf8(VELTRANE_BINARY), u"veltrane"_s);
    ASSERT_TRUE(m_sandbox->isValid()) << m_sandbox->error().toStdString();
    // startProgram puts its log files in this folder, so it has to exist before a test body runs.
    ASSERT_TRUE(QDir(m_sandbox->root()).mkdir(u"logs"_s));
    m_tools = std::make_unique<DesktopTools>(environment(), m_sandbox->root());
}

// GoogleTest calls this even when an assertion in SetUp failed, hence the checks for a null
// sandbox and a null session.
void E2eTest::TearDown()
{
    // The descriptions have to be printed before the list of programs is cleared below.
    if (HasFailure()) {
        for (const auto& program : m_programs)
            std::cerr << program->describe().toStdString() << '\n';
        if (m_sandbox && qEnvironmentVariable("VELTRANE_E2E_KEEP") == u"1"_s) {
            m_sandbox->keep();
            std::cerr << "sandbox kept: " << m_sandbox->root().toStdString() << '\n';
        }
    }
    m_programs.clear();
    m_owners.clear();
    // Ends what the two lists do not hold, such as an xclip that stayed behind as clipboard owner.
    // The desktop's own processes are spared, since later tests share them.
    killDescendants(DesktopSession::instance() ? DesktopSession::instance()->pids()
                                               : QList<pid_t>());
    m_tools.reset();
    m_sandbox.reset();
}

QProcessEnvironment E2eTest::environment() const
{
    QProcessEnvironment result = m_sandbox->environment();
    // Inserted after the sandbox's variables, so the desktop's values win where both set the same
    // name.
    result.insert(DesktopSession::instance()->environment());
    result.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return result;
}

ProgramProcess& E2eTest::start(const QStringList& arguments)
{
    return startProgram(program(), arguments);
}

ProgramProcess& E2eTest::startProgram(const QString& programFile, const QStringList& arguments)
{
    // The running number keeps the logs of repeated starts apart: the first start of veltrane logs
    // to logs/1-veltrane.log, the second to logs/2-veltrane.log.
    const QString log = m_sandbox->path(
        u"logs/%1-%2.log"_s.arg(m_programs.size() + 1).arg(QFileInfo(programFile).fileName()));
    m_programs.push_back(std::make_unique<ProgramProcess>(programFile, arguments, environment(),
                                                          m_sandbox->root(), log));
    // The vector holds pointers, so this reference survives later starts that make the vector
    // grow. The check is an EXPECT because GoogleTest's ASSERT macros need a function returning
    // void.
    ProgramProcess& started = *m_programs.back();
    EXPECT_TRUE(started.started()) << started.describe().toStdString();
    return started;
}

ClipboardOwner& E2eTest::offerClipboard(const ClipboardOwner::Formats& formats, int exitAfterMs)
{
    m_owners.push_back(
        std::make_unique<ClipboardOwner>(formats, environment(), m_sandbox->root(), exitAfterMs));
    EXPECT_TRUE(m_owners.back()->isReady()) << m_owners.back()->describe().toStdString();
    return *m_owners.back();
}

QString E2eTest::dataFile(const QString& name) const
{
    return defaultDataFolder() + u'/' + name;
}

QByteArray E2eTest::dataFileContent(const QString& name) const
{
    return readFile(dataFile(name)).value_or(QByteArray());
}

QByteArray E2eTest::newestSlotText() const
{
    // A missing or unreadable `id` file yields 0 here and so an empty result.
    const int used = dataFileContent(u"id"_s).trimmed().toInt();
    // Record 0 is the entry being captured, not yet a slot.
    if (used < 1)
        return {};
    const QByteArray record = dataFileContent(u"cp.r."_s + QString::number(used));
    // Line 1 is the kind, line 2 the time label; the text ends with the last line break.
    const qsizetype textStart = record.indexOf("\r\n", record.indexOf("\r\n") + 2) + 2;
    // For "1\r\nab\r\nhi\r\n" the breaks are at 1 and 5, so the text starts at 7 and is "hi" once
    // its own break is cut. With fewer than two breaks the last search gives -1, textStart becomes
    // 1, and the result is empty.
    return textStart < 2 ? QByteArray() : record.mid(textStart).chopped(2);
}

void E2eTest::copyText(const QByteArray& text)
{
    // xclip's success says nothing about the program having stored the text, so the record file is
    // polled. A failed ASSERT leaves this method but not the calling test, which goes on unless it
    // checks for the failure.
    ASSERT_TRUE(tools().setClipboard(text).ok());
    ASSERT_TRUE(waitUntil([&] { return newestSlotText() == text; }))
        << "newest slot: " << newestSlotText().toStdString();
}

QString E2eTest::defaultDataFolder() const
{
    return m_sandbox->dataHome() + u"/Quorrin Programs/Veltrane"_s;
}

QString E2eTest::dirFile(const QString& programFile) const
{
    return QFileInfo(programFile.isEmpty() ? program() : programFile).absolutePath() + u"/dir"_s;
}

QString E2eTest::lockFile() const
{
    return m_sandbox->runtimeDir() + u"/Veltrane.lock"_s;
}

QString E2eTest::autostartEntry() const
{
    return m_sandbox->configHome() + u"/autostart/Veltrane.desktop"_s;
}

QList<pid_t> E2eTest::instances(const QString& programFile) const
{
    return processesRunning(programFile.isEmpty() ? program() : programFile);
}

bool E2eTest::isUp(const ProgramProcess& instance) const
{
    // A lock holder without its handler yet would be killed outright by SIGTERM and not end with
    // code 0, which `stop` expects.
    return holdsLock(instance) && handlesSignal(instance.pid(), SIGTERM);
}

void E2eTest::waitUntilUp(ProgramProcess& instance)
{
    ASSERT_TRUE(waitUntil([&] { return isUp(instance); }))
        << "never held the lock with a SIGTERM handler: " << instance.describe();
}

void E2eTest::stop(ProgramProcess& instance)
{
    instance.terminate();
    ASSERT_TRUE(instance.waitForExit()) << instance.describe();
    EXPECT_EQ(instance.exitCode(), 0) << instance.describe();
}

} // namespace veltrane::e2e
