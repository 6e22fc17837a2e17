/*
 * Checks that the autostart entry follows the program's path, first through a fake entry that
 * counts writes and can be told to fail, then through an XDG entry in a temporary folder. A path
 * must come back unchanged after being quoted into the Exec line and parsed out again.
 */
#include "app/AutostartSync.h"
#include "platform/fake/FakeServices.h"
#include "platform/linux/XdgAutostartEntry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using platform::linux_backend::XdgAutostartEntry;

TEST(AutostartSync, FollowsTheProgramFileAndRespectsARemovedEntry)
{
    platform::fake::FakeAutostartEntry entry;
    // First start: created.
    EXPECT_TRUE(app::syncAutostartEntry(entry, u"/opt/a/veltrane"_s, true));
    EXPECT_EQ(entry.programPath(), u"/opt/a/veltrane"_s);
    // Same path: left alone.
    EXPECT_TRUE(app::syncAutostartEntry(entry, u"/opt/a/veltrane"_s, false));
    // The count still stands at the first start's single write; the path alone could not show that
    // the second call wrote nothing.
    EXPECT_EQ(entry.writeCount(), 1);
    // Moved program: rewritten.
    EXPECT_TRUE(app::syncAutostartEntry(entry, u"/home/u/bin/veltrane"_s, false));
    EXPECT_EQ(entry.programPath(), u"/home/u/bin/veltrane"_s);
    // Removed by the user: stays removed.
    entry.remove();
    // With false for the first start, a missing entry counts as the user's choice, so the call
    // reports off and creates nothing.
    EXPECT_FALSE(app::syncAutostartEntry(entry, u"/home/u/bin/veltrane"_s, false));
    EXPECT_FALSE(entry.programPath().has_value());
}

TEST(AutostartSync, AFailedWriteIsNotReportedAsOn)
{
    platform::fake::FakeAutostartEntry entry;
    entry.setFailing(true);
    EXPECT_FALSE(app::syncAutostartEntry(entry, u"/opt/a/veltrane"_s, true));
}

TEST(XdgAutostartEntry, ProgramPathsSurviveTheExecLineWhateverTheyHold)
{
    QTemporaryDir config;
    XdgAutostartEntry entry(config.path());
    EXPECT_FALSE(entry.programPath().has_value());
    // Spaces, quotes, backslashes, $ and backquotes need quoting in an Exec line, and a lone %
    // would start a field code such as %f.
    const QString paths[] = {
        u"/usr/bin/veltrane"_s,
        u"/home/u/My Programs/veltrane"_s,
        u"/home/u/$HOME `id` \"q\" back\\slash/veltrane"_s,
        u"/home/u/100%/%f/veltrane"_s,
        u"/home/u/Программы/veltrane"_s,
        u"/home/u/semi;colon & amp/veltrane"_s,
    };
    for (const QString& path : paths) {
        ASSERT_TRUE(entry.write(path)) << path.toStdString();
        EXPECT_EQ(entry.programPath(), path) << path.toStdString();
    }
    ASSERT_TRUE(entry.remove());
    EXPECT_FALSE(entry.programPath().has_value());
}

TEST(XdgAutostartEntry, ExecLineIsOneQuotedArgument)
{
    EXPECT_EQ(platform::linux_backend::execLineFor(u"/a b/v"_s), u"\"/a b/v\""_s);
    // In the file a backslash is doubled twice: once for quoting, once for the value.
    EXPECT_EQ(platform::linux_backend::execLineFor(u"/a\\b/$x"_s), u"\"/a\\\\\\\\b/\\\\$x\""_s);
    // Without quotes the program ends at the first space, so the flag is dropped.
    EXPECT_EQ(platform::linux_backend::programOfExecLine(u"/usr/bin/veltrane --flag"_s),
              u"/usr/bin/veltrane"_s);
    EXPECT_FALSE(platform::linux_backend::programOfExecLine(u"\"/unterminated"_s).has_value());
}
