// The request to the file manager, against a private D-Bus daemon started for each test, with a
// stand-in file manager on a second connection of this process.

#include "platform/linux/FreedesktopFileProperties.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using veltrane::platform::linux_backend::FreedesktopFileProperties;

namespace {

// Records each request that arrives over the bus. The class info sets the interface name under
// which Qt exports the slots; without it Qt would make up a name from the class, and calls to the
// file manager interface would find no method here.
class StandInFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    struct Request {
        QStringList uris;
        QString startupId;
    };
    QList<Request> requests;
    bool failing = false;

public Q_SLOTS:
    // The slot's name and parameter types form the D-Bus method: a list of strings and one string.
    void ShowItemProperties(const QStringList& uris, const QString& startupId)
    {
        requests.append({uris, startupId});
        // A failing request is recorded too. The error reply takes the place of the empty success
        // reply that Qt would otherwise send once the slot returns.
        if (failing) {
            sendErrorReply(QDBusError::Failed, u"cannot show these"_s);
        }
    }
};

// Tests call startBus first, since it finds the address that connect() and startFileManager()
// need.
class FileManagerRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty()) {
            // A skip in SetUp keeps the test body from running. TearDown still runs, but finds no
            // connections and no daemon.
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
    }

    void TearDown() override
    {
        for (const QString& name : std::as_const(connections)) {
            // Qt keeps a connection under its name until it is disconnected. The tests reuse names
            // such as "program", so one left over would tie the next test to a daemon that is
            // gone.
            QDBusConnection::disconnectFromBus(name);
        }
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            // Waits for the end, because a QProcess must not be destroyed while its process runs.
            daemon.waitForFinished();
        }
    }

    // Starts the daemon; with `activatable` it knows how to start a file manager, whose program
    // here fails at once.
    void startBus(bool activatable)
    {
        const QString services = folder.filePath(u"services"_s);
        ASSERT_TRUE(QDir().mkpath(services));
        if (activatable) {
            // The file is closed at the end of this block, and so is complete before the daemon
            // starts and reads the folder.
            QFile service(services + u"/org.freedesktop.FileManager1.service"_s);
            ASSERT_TRUE(service.open(QIODevice::WriteOnly));
            service.write("[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec=/bin/false\n");
        }
        QFile config(folder.filePath(u"bus.conf"_s));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // The bus listens on a socket in the temporary folder, and its one service folder is the
        // test's own, so no file manager of the user's real session can answer. The policy lets
        // any connection own any name and send to any other.
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                         "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                         "busconfig.dtd\">\n"
                         "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                         "<servicedir>%2</servicedir><policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(folder.path(), services)
                         .toUtf8());
        config.close();
        // With --nofork the daemon stays the direct child that kill() reaches, and
        // --print-address=1 writes its address to standard output.
        daemon.start(u"dbus-daemon"_s, {u"--config-file="_s + config.fileName(), u"--nofork"_s,
                                        u"--print-address=1"_s});
        ASSERT_TRUE(daemon.waitForStarted());
        // The daemon picks the socket's name itself, so the address has to be read from it. The
        // loop goes on until a whole line is there and fails, with the daemon's error output, on a
        // timeout or an early exit.
        while (!daemon.canReadLine()) {
            ASSERT_TRUE(daemon.waitForReadyRead()) << daemon.readAllStandardError().toStdString();
        }
        address = QString::fromUtf8(daemon.readLine().trimmed());
    }

    // Each name must be new within a test: for a known name, connectToBus hands back the existing
    // connection.
    QDBusConnection connect(const QString& name)
    {
        connections.append(name);
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
        return bus;
    }

    void startFileManager()
    {
        QDBusConnection bus = connect(u"file-manager"_s);
        // The object is registered before the service name, so whoever sees the name on the bus
        // also finds the object behind it.
        ASSERT_TRUE(bus.registerObject(u"/org/freedesktop/FileManager1"_s, &fileManager,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(u"org.freedesktop.FileManager1"_s));
    }

    QTemporaryDir folder;
    QProcess daemon;
    QString address;
    QStringList connections;
    StandInFileManager fileManager;
};

TEST_F(FileManagerRequestTest, TheRunningFileManagerGetsTheFilesAsUrls)
{
    startBus(false);
    startFileManager();
    FreedesktopFileProperties properties(connect(u"program"_s));
    QStringList failed;
    properties.setFailureHandler([&](const QStringList& paths) { failed = paths; });

    // The empty path is dropped and the others become file URLs. The space turns into %20, the
    // Cyrillic letter into its UTF-8 bytes %D0%BF, and the # into %23, as it would otherwise start
    // a fragment; /tmp/../etc is shortened to /etc.
    EXPECT_TRUE(properties.show({u"/home/user/a b.txt"_s, QString(), u"/tmp/../etc/п#1"_s}));
    // Both ends live in this process, so the event loop has to run for the request to reach the
    // slot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.requests.isEmpty(); }));
    ASSERT_EQ(fileManager.requests.size(), 1);
    EXPECT_EQ(fileManager.requests[0].uris,
              (QStringList{u"file:///home/user/a%20b.txt"_s, u"file:///etc/%D0%BF%231"_s}));
    EXPECT_EQ(fileManager.requests[0].startupId, QString());
    // One more pass, so that a failure already waiting would reach the handler before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(FileManagerRequestTest, AnErrorAnswerHandsThePathsBack)
{
    startBus(false);
    fileManager.failing = true;
    startFileManager();
    FreedesktopFileProperties properties(connect(u"program"_s));
    QStringList failed;
    properties.setFailureHandler([&](const QStringList& paths) { failed = paths; });

    EXPECT_TRUE(properties.show({u"/srv/x"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }));
    // The handler gets the paths as they were passed to show(), not the URLs that were sent.
    EXPECT_EQ(failed, QStringList{u"/srv/x"_s});
    EXPECT_EQ(fileManager.requests.size(), 1);
}

TEST_F(FileManagerRequestTest, AFileManagerTheBusCanStartIsAskedToo)
{
    // Nobody owns the name here; the bus merely has a service file for it. That is enough for
    // show() to accept the request, and the failure comes later through the handler.
    startBus(true);
    FreedesktopFileProperties properties(connect(u"program"_s));
    QStringList failed;
    properties.setFailureHandler([&](const QStringList& paths) { failed = paths; });

    EXPECT_TRUE(properties.show({u"/srv/y"_s}));
    // Its program exits without taking the name, so the answer is an error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed, QStringList{u"/srv/y"_s});
}

TEST_F(FileManagerRequestTest, RefusedWithoutAFileManagerABusOrAPath)
{
    startBus(false);
    FreedesktopFileProperties withoutFileManager(connect(u"program"_s));
    // The name has no owner and no service file yet, so show() refuses at once instead of
    // reporting through the handler.
    EXPECT_FALSE(withoutFileManager.show({u"/srv/z"_s}));

    startFileManager();
    FreedesktopFileProperties withFileManager(connect(u"program-2"_s));
    EXPECT_FALSE(withFileManager.show({}));
    // A list that holds nothing but empty paths is refused like an empty list. The accepted call
    // after it shows that the paths were the cause and not the file manager.
    EXPECT_FALSE(withFileManager.show({QString()}));
    EXPECT_TRUE(withFileManager.show({u"/srv/z"_s}));

    // Naming a connection that was never opened does not open it; the object is simply not
    // connected.
    FreedesktopFileProperties withoutBus(QDBusConnection(u"never-connected"_s));
    EXPECT_FALSE(withoutBus.show({u"/srv/z"_s}));
}

} // namespace

#include "FileManagerRequestTest.moc"
