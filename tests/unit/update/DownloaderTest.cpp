#include "update/Downloader.h"

#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

class DownloaderTest : public ::testing::Test {
protected:
    QUrl url(const QString& path) const { return QUrl(server.address() + path); }
    QString target() const { return dir.filePath(u"data/sub/new_version"_s); }

    // Runs one download to its end; returns what `finished` said.
    bool fetch(const QString& path)
    {
        QSignalSpy ended(&downloader, &Downloader::finished);
        EXPECT_TRUE(downloader.download(url(path), target()));
        EXPECT_TRUE(waitFor([&] { return !ended.isEmpty(); }));
        return !ended.isEmpty() && ended.first().first().toBool();
    }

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
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QSignalSpy ended(&downloader, &Downloader::finished);
    ASSERT_TRUE(
        downloader.download(QUrl(u"http://127.0.0.1:%1/new_version"_s.arg(port)), target()));
    ASSERT_TRUE(waitFor([&] { return !ended.isEmpty(); }));
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(DownloaderTest, ASecondDownloadWhileOneRunsIsRefused)
{
    server.serve(u"/new_version"_s, "1.9");
    server.serve(u"/other"_s, "other");
    server.hold(u"/new_version"_s);
    QSignalSpy ended(&downloader, &Downloader::finished);
    ASSERT_TRUE(downloader.download(url(u"/new_version"_s), target()));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));

    EXPECT_TRUE(downloader.busy());
    EXPECT_FALSE(downloader.download(url(u"/other"_s), dir.filePath(u"other"_s)));
    server.release();
    ASSERT_TRUE(waitFor([&] { return !ended.isEmpty(); }));

    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(read(target()), "1.9");
    EXPECT_FALSE(QFile::exists(dir.filePath(u"other"_s)));
    EXPECT_EQ(server.requests(), QStringList{u"/new_version"_s});
}

TEST_F(DownloaderTest, TouchAsksForThePageWithoutTakingTheDownloadSlot)
{
    server.serve(u"/1.8.htm"_s, "<html>page</html>");
    downloader.touch(url(u"/1.8.htm"_s));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    EXPECT_FALSE(downloader.busy());
    EXPECT_EQ(server.requests(), QStringList{u"/1.8.htm"_s});
}

} // namespace
