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

} // namespace
