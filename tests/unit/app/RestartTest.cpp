/*
 * Runs runReboot against a fake platform and checks that it returns 0 and launches the program
 * file exactly once, without arguments and with the program's own folder as working folder.
 */
#include "app/Restart.h"

#include "platform/fake/FakePlatform.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;

namespace {

TEST(Reboot, StartsTheProgramFromItsFolderOnceTheLockIsFree)
{
    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    const auto program = app::ProgramPaths::of(root.filePath(u"veltrane"_s));
    EXPECT_EQ(app::runReboot(fake.platform, program), 0);
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].program, program.file);
    EXPECT_TRUE(fake.launcher.starts()[0].arguments.isEmpty());
    EXPECT_EQ(fake.launcher.starts()[0].workingFolder, root.path());
}

} // namespace
