#include "app/StartMode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using veltrane::app::StartMode;
using veltrane::app::startModeFor;

TEST(StartMode, FirstArgumentPicksTheModeExactly)
{
    const struct {
        QStringList arguments;
        StartMode mode;
    } cases[] = {
        {{}, StartMode::Normal},
        {{u"lololololololo"_s}, StartMode::MainWindowOnly},
        {{u"copy"_s, u"2"_s, u"/dst"_s, u"/list"_s}, StartMode::CopyHelper},
        {{u"rename"_s, u"/list"_s}, StartMode::Renamer},
        {{u"reboot"_s}, StartMode::Reboot},
        {{u"update"_s, u"/opt/v/veltrane"_s}, StartMode::Update},
        {{u"action"_s, u"clear-clipboard"_s}, StartMode::Action},
        // Without a name it is still the command, which then says how to call it.
        {{u"action"_s}, StartMode::Action},
        // Letter case and extra characters make it a normal start.
        {{u"Copy"_s}, StartMode::Normal},
        {{u"REBOOT"_s}, StartMode::Normal},
        {{u"Action"_s, u"show-window"_s}, StartMode::Normal},
        {{u"reboot "_s}, StartMode::Normal},
        {{u""_s, u"copy"_s}, StartMode::Normal},
        {{u"--help"_s}, StartMode::Normal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startModeFor(c.arguments), c.mode) << c.arguments.join(u' ').toStdString();
}
