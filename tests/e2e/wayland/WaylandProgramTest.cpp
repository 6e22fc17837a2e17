/*
 * Starts the program anew for a test inside the shared Wayland session and watches it from
 * outside, as other programs would. SetUp builds a sandbox, hands it to the session user and
 * returns once the program runs and foot has the focus again. The helpers then act through command
 * line tools: run() for clipboard tools in the session, sqlite3 for the stored history. What they
 * read is a single snapshot, so a test that expects a change has to poll them with waitUntil.
 */
#include "WaylandProgramTest.h"

#include "harness/Files.h"
#include "harness/ProcessTree.h"
#include "harness/Wait.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <iostream>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

void WaylandProgramTest::SetUp()
{
    m_session = WaylandSession::instance();
    ASSERT_NE(m_session, nullptr);
    m_sandbox = std::make_unique<Sandbox>(QString::fromUtf8(VELTRANE_BINARY), u"veltrane"_s);
    ASSERT_TRUE(m_sandbox->isValid()) << m_sandbox->error().toStdString();
    ASSERT_TRUE(QDir(m_sandbox->root()).mkdir(u"logs"_s));
    ASSERT_TRUE(m_session->handOver(m_sandbox->root()));
    const auto [command, arguments] = m_session->asSessionUser(m_sandbox->program(), {});
    m_program =
        std::make_unique<ProgramProcess>(command, arguments, environment(), m_sandbox->root(),
                                         m_sandbox->path(u"logs/veltrane.log"_s));
    // The lock alone is not enough: a SIGTERM that came before the program had its handler would
    // kill it, and TearDown expects exit code 0. The pid is the program's own even behind setpriv,
    // which replaces itself with the command it runs.
    ASSERT_TRUE(waitUntil([&] {
        return flockHolders(m_session->runtimeDir() + u"/Veltrane.lock"_s)
                   .contains(m_program->pid()) &&
               handlesSignal(m_program->pid(), SIGTERM);
    })) << m_program->describe().toStdString();
    // Without a tray the main window stays on the screen; the user goes back to foot.
    ASSERT_TRUE(waitUntil([&] { return m_session->hasWindow(u"Veltrane v1.8"_s); }));
    ASSERT_TRUE(m_session->focusFoot());
}

void WaylandProgramTest::TearDown()
{
    if (HasFailure())
        std::cerr << m_program->describe().toStdString() << '\n';
    m_program->terminate();
    EXPECT_TRUE(m_program->waitForExit()) << m_program->describe().toStdString();
    EXPECT_EQ(m_program->exitCode(), 0) << m_program->describe().toStdString();
    m_owner.reset();
    killDescendants(m_session->pids());
}

// Later inserts win: the session's HOME, PATH and display variables replace any the sandbox set,
// and a test's own m_busAddress replaces the session's dead bus.
QProcessEnvironment WaylandProgramTest::environment() const
{
    QProcessEnvironment result = m_sandbox->environment();
    result.insert(m_session->environment());
    if (!m_busAddress.isEmpty())
        result.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_busAddress);
    return result;
}

ToolResult WaylandProgramTest::run(const QString& tool, const QStringList& arguments,
                                   const QByteArray& input)
{
    const auto [command, commandArguments] = m_session->asSessionUser(tool, arguments);
    return runTool(command, commandArguments, environment(), input);
}

QString WaylandProgramTest::dataFile(const QString& name) const
{
    return m_sandbox->dataHome() + u"/Quorrin Programs/Veltrane/"_s + name;
}

// Read by the test's own user, outside the session and read-only. A query that fails prints no
// JSON and so looks like an empty history, which lets tests poll before the database exists.
QList<std::pair<QString, QString>> WaylandProgramTest::history()
{
    const ToolResult result = runTool(u"sqlite3"_s,
                                      {u"-json"_s, u"-readonly"_s, dataFile(u"history"_s),
                                       u"SELECT Bufer, TypeBufer FROM History ORDER BY id"_s},
                                      QProcessEnvironment::systemEnvironment());
    QList<std::pair<QString, QString>> rows;
    for (const QJsonValue& value : QJsonDocument::fromJson(result.out).array())
        rows.append({value[u"Bufer"].toString(), value[u"TypeBufer"].toString()});
    return rows;
}

std::string WaylandProgramTest::describeHistory()
{
    QStringList texts;
    for (const auto& row : history())
        texts.append(row.first);
    return "history: [" + texts.join(u" | "_s).toStdString() + "]";
}

// Looks at the newest row alone, so copying the same text twice running is not told apart from
// copying it once.
bool WaylandProgramTest::historyEndsWith(const QString& text, const QString& kind)
{
    const auto rows = history();
    return !rows.isEmpty() && rows.last() == std::pair(text, kind);
}

// Builds a list of type and source pairs for the owner tool, a file for content and "-" for a
// hanging type: one text/plain entry gives "text/plain", ".../tmp/format-0". The ASSERTs leave
// only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void WaylandProgramTest::copyEntry(const QList<std::pair<QString, QByteArray>>& content,
                                   const QStringList& hanging, bool exitAfterFirstAnswer)
{
    QStringList arguments;
    if (exitAfterFirstAnswer)
        arguments.append(u"--once"_s);
    for (const QString& type : hanging)
        arguments.append({type, u"-"_s});
    for (int i = 0; i < content.size(); ++i) {
        const QString file = m_sandbox->path(u"tmp/format-%1"_s.arg(i));
        ASSERT_TRUE(writeFile(file, content[i].second));
        ASSERT_TRUE(m_session->handOver(file));
        arguments.append({content[i].first, file});
    }
    const auto [command, commandArguments] =
        m_session->asSessionUser(m_session->ownerTool(), arguments);
    m_owner =
        std::make_unique<ProgramProcess>(command, commandArguments, environment(),
                                         m_sandbox->root(), m_sandbox->path(u"logs/owner.log"_s));
    ASSERT_TRUE(waitUntil([&] { return m_owner->output().contains(u"ready"_s); }))
        << m_owner->describe().toStdString();
}

// An empty clipboard makes wl-paste fail, so a failed run counts as no types.
QStringList WaylandProgramTest::offeredTypes()
{
    const ToolResult listed = run(u"wl-paste"_s, {u"--list-types"_s});
    return listed.ok() ? QString::fromUtf8(listed.out).split(u'\n', Qt::SkipEmptyParts)
                       : QStringList();
}

QByteArray WaylandProgramTest::paste(const QString& type)
{
    // Without --no-newline wl-paste may add a line end, and comparing exact bytes would fail.
    return run(u"wl-paste"_s, {u"--no-newline"_s, u"--type"_s, type}).out;
}

} // namespace veltrane::e2e
