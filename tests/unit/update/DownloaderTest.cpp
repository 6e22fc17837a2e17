/*
 * Runs Downloader against an HTTP server inside the test and checks the success flag, the bytes
 * received and the requests the server saw. The fixture's helpers start a transfer into a file or
 * into memory, wait for the finished signal and hand back the result. Refusals come in two ways: a
 * start that isn't allowed returns false at once, while a transfer that fails later reports false
 * through the signal. Only one transfer runs at a time, so tests that need an overlap start theirs
 * without the helpers.
 */
#include "update/Downloader.h"

#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

class DownloaderTest : public ::testing::Test {
protected:
    QUrl url(const QString& path) const { return QUrl(server.address() + path); }
    // The folders data/sub don't exist at first, so a download has to create them; tests that need
    // an earlier file make them beforehand.
    QString target() const { return dir.filePath(u"data/sub/new_version"_s); }

    // Runs one download into the target file to its end; returns what `finished` said.
    bool fetch(const QString& path, qint64 limit = SmallFileLimit)
    {
        // The spy has to listen before the start, or an early signal would be missed. The checks
        // are EXPECT because ASSERT can't be used in a function that returns a value, and the last
        // line therefore guards against an empty spy after a timeout.
        QSignalSpy ended(&downloader, &Downloader::finished);
        EXPECT_TRUE(downloader.download(url(path), target(), limit));
        EXPECT_TRUE(waitFor([&] { return !ended.isEmpty(); }));
        return !ended.isEmpty() && ended.first().first().toBool();
    }

    // The same into memory; nothing unless it completed.
    std::optional<QByteArray> fetchIntoMemory(const QString& path, qint64 limit)
    {
        QSignalSpy ended(&downloader, &Downloader::finished);
        EXPECT_TRUE(downloader.fetch(url(path), limit));
        EXPECT_TRUE(waitFor([&] { return !ended.isEmpty(); }));
        // The content is taken out whether or not the transfer succeeded, so none of it can leak
        // into the next call on the same downloader.
        const QByteArray content = downloader.takeContent();
        if (ended.isEmpty() || !ended.first().first().toBool())
            return std::nullopt;
        return content;
    }

    // Members are destroyed in reverse order, so the downloader goes before the server it talks to
    // and the folder it writes to.
    QTemporaryDir dir;
    TestHttpServer server;
    Downloader downloader;
};

TEST_F(DownloaderTest, AnOkAnswerIsWrittenIntoNewFolders)
{
    server.serve(u"/new_version"_s, "1.9\r\n");
    EXPECT_TRUE(fetch(u"/new_version"_s));
    EXPECT_EQ(read(target()), "1.9\r\n");
    EXPECT_FALSE(downloader.busy());
}

// Only an OK answer counts: 204 is a success code too, yet it is refused like 404 and 500. The old
// file must survive each failure, and the folder must list nothing beside it afterwards.
TEST_F(DownloaderTest, OtherAnswersLeaveTheFileAsItWas)
{
    QDir().mkpath(dir.filePath(u"data/sub"_s));
    put(target(), "before");
    server.serve(u"/gone"_s, "<html>not here</html>", 404);
    server.serve(u"/error"_s, "<html>broken</html>", 500);
    server.serve(u"/moved"_s, "", 204);
    for (const QString& path : {u"/gone"_s, u"/error"_s, u"/moved"_s, u"/unknown"_s}) {
        EXPECT_FALSE(fetch(path)) << path.toStdString();
        EXPECT_EQ(read(target()), "before") << path.toStdString();
    }
    EXPECT_EQ(QDir(dir.filePath(u"data/sub"_s)).entryList(QDir::Files),
              QStringList{u"new_version"_s});
}

TEST_F(DownloaderTest, NoServerWritesNothing)
{
    // Listening once and closing again yields a port number on which nobody answers, so the
    // connection fails without leaving the machine.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QSignalSpy ended(&downloader, &Downloader::finished);
    ASSERT_TRUE(downloader.download(QUrl(u"http://127.0.0.1:%1/new_version"_s.arg(port)), target(),
                                    SmallFileLimit));
    ASSERT_TRUE(waitFor([&] { return !ended.isEmpty(); }));
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(DownloaderTest, ASecondDownloadWhileOneRunsIsRefused)
{
    server.serve(u"/new_version"_s, "1.9");
    server.serve(u"/other"_s, "other");
    // Holding the answer back keeps the first transfer running; waiting for its request makes sure
    // it has really begun before the others are tried.
    server.hold(u"/new_version"_s);
    QSignalSpy ended(&downloader, &Downloader::finished);
    ASSERT_TRUE(downloader.download(url(u"/new_version"_s), target(), SmallFileLimit));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));

    EXPECT_TRUE(downloader.busy());
    EXPECT_FALSE(downloader.download(url(u"/other"_s), dir.filePath(u"other"_s), SmallFileLimit));
    EXPECT_FALSE(downloader.fetch(url(u"/other"_s), SmallFileLimit));
    server.release();
    ASSERT_TRUE(waitFor([&] { return !ended.isEmpty(); }));

    // A refused call emits no finished signal of its own and, as the request list shows, never
    // reaches the server.
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(read(target()), "1.9");
    EXPECT_FALSE(QFile::exists(dir.filePath(u"other"_s)));
    EXPECT_EQ(server.requests(), QStringList{u"/new_version"_s});
}

TEST_F(DownloaderTest, IntoMemoryOnlyACompleteOkAnswerCounts)
{
    // The explicit length of 12 carries the bytes past the embedded NUL. The literal is split
    // after \x7f because the E that follows would otherwise be read as another hex digit.
    const QByteArray program = QByteArray("\x7f"
                                          "ELF\0program",
                                          12)
                                   .repeated(1000);
    server.serve(u"/program"_s, program);
    server.serve(u"/gone"_s, "not here", 404);
    EXPECT_EQ(fetchIntoMemory(u"/program"_s, program.size()), program);
    EXPECT_EQ(fetchIntoMemory(u"/gone"_s, SmallFileLimit), std::nullopt);
    EXPECT_TRUE(downloader.takeContent().isEmpty());
}

struct LimitCase {
    const char* name;
    // How the server sends 101 bytes.
    bool announced;
};

// With an announced length the excess can be known before the body arrives; without one, only
// counting the bytes received reveals it. Both ways have to give the same results.
class DownloadLimit : public DownloaderTest, public ::testing::WithParamInterface<LimitCase> {};

// The limit is inclusive: 101 bytes fail at 100 and pass at 101. stoppedAtLimit describes the
// latest transfer, so a success clears it. Into a file, the refused body must leave the old
// content in place.
TEST_P(DownloadLimit, OneByteOverTheLimitIsRefusedAndTheLimitItselfPasses)
{
    const QByteArray body(101, 'b');
    const auto serve = [&](const QString& path, const QByteArray& bytes) {
        if (GetParam().announced)
            server.serve(path, bytes);
        else
            server.serveUnannounced(path, bytes);
    };
    serve(u"/new_version"_s, body);
    EXPECT_EQ(fetchIntoMemory(u"/new_version"_s, 100), std::nullopt);
    EXPECT_TRUE(downloader.stoppedAtLimit());
    EXPECT_EQ(fetchIntoMemory(u"/new_version"_s, 101), body);
    EXPECT_FALSE(downloader.stoppedAtLimit());

    QDir().mkpath(dir.filePath(u"data/sub"_s));
    put(target(), "before");
    EXPECT_FALSE(fetch(u"/new_version"_s, 100));
    EXPECT_TRUE(downloader.stoppedAtLimit());
    EXPECT_EQ(read(target()), "before");
    EXPECT_TRUE(fetch(u"/new_version"_s, 101));
    EXPECT_EQ(read(target()), body);
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloadLimit,
                         ::testing::Values(LimitCase{"AnnouncedLength", true},
                                           LimitCase{"UnannouncedLength", false}),
                         [](const ::testing::TestParamInfo<LimitCase>& testCase) {
                             // GoogleTest builds the test names from these strings, so they have
                             // to be unique and made of letters and digits only.
                             return testCase.param.name;
                         });

TEST_F(DownloaderTest, AnAnswerThatNeverEndsIsCutOffAtTheLimit)
{
    // Bytes keep arriving, so no timeout ends it: only the count of what arrived can.
    server.serveEndless(u"/new_version"_s);
    EXPECT_EQ(fetchIntoMemory(u"/new_version"_s, SmallFileLimit), std::nullopt);
    EXPECT_TRUE(downloader.stoppedAtLimit());
    EXPECT_FALSE(fetch(u"/new_version"_s));
    EXPECT_TRUE(downloader.stoppedAtLimit());
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_FALSE(downloader.busy());
}

// The http address of another host is refused although http to the test server works, so the
// scheme alone doesn't decide. The refusal comes straight from the call, and the downloader stays
// free.
TEST_F(DownloaderTest, AddressesTheUpdateMayNotUseStartNothing)
{
    for (const QString& address :
         {u"http://example.org/new_version"_s, u"ftp://127.0.0.1/new_version"_s,
          u"file:///etc/passwd"_s, server.address().replace(u"http:"_s, u"gopher:"_s)}) {
        EXPECT_FALSE(downloader.fetch(QUrl(address), SmallFileLimit)) << address.toStdString();
        EXPECT_FALSE(downloader.download(QUrl(address), target(), SmallFileLimit))
            << address.toStdString();
        EXPECT_FALSE(downloader.busy());
    }
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(DownloaderTest, RedirectsAreFollowedOnlyToAddressesTheUpdateMayUse)
{
    server.serve(u"/moved-here"_s, "1.9");
    server.redirect(u"/new_version"_s, server.address() + u"/moved-here"_s);
    server.redirect(u"/elsewhere"_s, u"http://example.org/new_version"_s);
    EXPECT_EQ(fetchIntoMemory(u"/new_version"_s, SmallFileLimit), "1.9");
    // Here the start is allowed and the failure comes later, when the redirect names a host that
    // is refused as a starting address too.
    EXPECT_EQ(fetchIntoMemory(u"/elsewhere"_s, SmallFileLimit), std::nullopt);
    EXPECT_EQ(server.requests(),
              (QStringList{u"/new_version"_s, u"/moved-here"_s, u"/elsewhere"_s}));
}

// touch returns no result, so the server's request list is the only proof that it asked for the
// page.
TEST_F(DownloaderTest, TouchAsksForThePageWithoutTakingTheDownloadSlot)
{
    server.serve(u"/1.8.htm"_s, "<html>page</html>");
    downloader.touch(url(u"/1.8.htm"_s));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    EXPECT_FALSE(downloader.busy());
    EXPECT_EQ(server.requests(), QStringList{u"/1.8.htm"_s});
}

} // namespace
