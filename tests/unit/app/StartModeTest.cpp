/*
 * Checks how startModeFor turns the arguments, given without the program's own name, into a
 * StartMode. The first argument decides by exact comparison, and one that is not recognised gives
 * a normal start.
 */
#include "app/StartMode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using veltrane::app::StartMode;
using veltrane::app::startModeFor;

TEST(StartMode, FirstArgumentPicksTheModeExactly)
{
    // Later arguments must not change the result: action is a command with or without its words,
    // and an empty first argument before copy gives a normal start, not the copy helper. A new
    // mode word needs a row here, and a near miss of it among the normal starts.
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
        {{u"action"_s, u"clear-clipboard"_s}, StartMode::Command},
        // Without its words it is still the command, which then says how to call it.
        {{u"action"_s}, StartMode::Command},
        {{u"list"_s, u"--json"_s}, StartMode::Command},
        {{u"get"_s}, StartMode::Command},
        {{u"put"_s, u"3"_s}, StartMode::Command},
        {{u"add"_s}, StartMode::Command},
        {{u"search"_s, u"invoice"_s}, StartMode::Command},
        {{u"history"_s, u"get"_s, u"7"_s}, StartMode::Command},
        {{u"help"_s}, StartMode::Command},
        {{u"--help"_s}, StartMode::Command},
        {{u"-h"_s}, StartMode::Command},
        {{u"--version"_s}, StartMode::Command},
        // Letter case and extra characters make it a normal start.
        {{u"Copy"_s}, StartMode::Normal},
        {{u"REBOOT"_s}, StartMode::Normal},
        {{u"Action"_s, u"show-window"_s}, StartMode::Normal},
        {{u"List"_s}, StartMode::Normal},
        {{u"--list"_s}, StartMode::Normal},
        {{u"reboot "_s}, StartMode::Normal},
        {{u""_s, u"copy"_s}, StartMode::Normal},
        {{u"--start"_s}, StartMode::Normal},
    };
    // The joined arguments name the failing row; for the empty list the name is blank.
    for (const auto& c : cases)
        EXPECT_EQ(startModeFor(c.arguments), c.mode) << c.arguments.join(u' ').toStdString();
}
