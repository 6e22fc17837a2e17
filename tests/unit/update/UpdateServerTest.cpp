/*
 * Checks how the update server's address is read from the option file, joined with a path and
 * judged before use. The file tests write a real ini file into a temporary folder and read it back
 * through readUpdateServer, so they cover the stored form as well; the URL tests call the
 * functions directly and touch neither disk nor network.
 */
#include "update/UpdateServer.h"

#include "app/IniFile.h"
#include "app/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using update::readUpdateServer;

namespace {

TEST(UpdateServer, AbsentKeyGivesTheBuiltInServerAndAnEmptyOneTurnsChecksOff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"option"_s);
    // Nothing has been written yet, so this reads a path without a file, which counts as an absent
    // key.
    EXPECT_EQ(readUpdateServer(path), QString::fromUtf16(update::DefaultUpdateServer));

    app::IniDocument ini;
    ini.setValue(u"update"_s, u"server"_s, QString());
    ASSERT_TRUE(app::writeIniFile(path, ini));
    EXPECT_TRUE(readUpdateServer(path).isEmpty());
}

TEST(UpdateServer, SavingTheOptionsKeepsTheServer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"option"_s);
    app::IniDocument ini;
    ini.setValue(u"update"_s, u"server"_s, u"http://127.0.0.1:8080"_s);
    ASSERT_TRUE(app::writeIniFile(path, ini));

    // These settings never saw the file, so the server can survive only because saving keeps the
    // entry it finds there.
    app::Settings settings;
    settings.resetOptionsToDefaults();
    ASSERT_TRUE(app::saveOptionFile(path, settings));
    EXPECT_EQ(readUpdateServer(path), u"http://127.0.0.1:8080"_s);
}

TEST(UpdateServer, PathsJoinTheServerWithOneSlash)
{
    for (const QString& server : {u"http://host:1"_s, u"http://host:1/"_s, u"http://host:1//"_s})
        EXPECT_EQ(update::serverUrl(server, u"/new_version"_s),
                  QUrl(u"http://host:1/new_version"_s))
            << server.toStdString();
}

TEST(UpdateServer, OnlyHttpsOrPlainHttpToThisComputerMayBeUsed)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://veltrane.quorrin.org/new_version", true},
        {"HTTPS://Veltrane.Quorrin.org/new_version", true},
        {"https://203.0.113.7:8443/new_version", true},
        {"http://127.0.0.1:8080/new_version", true},
        {"http://localhost:8080/new_version", true},
        {"http://[::1]:8080/new_version", true},
        {"http://veltrane.quorrin.org/new_version", false},
        {"http://127.0.0.2/new_version", false},
        {"http://localhost.example.org/new_version", false},
        {"http://127.0.0.1.example.org/new_version", false},
        {"ftp://127.0.0.1/new_version", false},
        {"file:///tmp/new_version", false},
        {"https:///new_version", false},
        {"veltrane.quorrin.org/new_version", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(update::isAllowedUpdateUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

} // namespace
