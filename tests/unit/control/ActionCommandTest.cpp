/*
 * Checks how the words of an action command become a hotkey number and then a call. actionHotkeyId
 * turns one exact name into a number, actionUsage lists the names, and the handler from
 * actionCommand either passes the number to its callback or answers with that usage text.
 */
#include "control/ActionCommand.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace veltrane::control;

// The match is exact: case, a trailing space, an underscore or a second word each give nothing,
// and so does the number itself.
TEST(ActionCommand, ExactlyOneKnownNameGivesItsHotkey)
{
    const struct {
        QStringList arguments;
        std::optional<int> hotkeyId;
    } cases[] = {
        {{u"show-popup"_s}, 1},
        {{u"clear-clipboard"_s}, 2},
        {{u"toggle-tracking"_s}, 3},
        {{u"capture-now"_s}, 4},
        {{u"show-window"_s}, 5},
        {{u"fix-layout"_s}, 6},
        {{}, std::nullopt},
        {{u""_s}, std::nullopt},
        {{u"Show-Window"_s}, std::nullopt},
        {{u"show-window "_s}, std::nullopt},
        {{u"show_window"_s}, std::nullopt},
        {{u"5"_s}, std::nullopt},
        // A Cyrillic "о" looks the same and is not.
        {{u"shоw-window"_s}, std::nullopt},
        {{u"show-window"_s, u"fix-layout"_s}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actionHotkeyId(c.arguments), c.hotkeyId) << c.arguments.join(u'|').toStdString();
}

TEST(ActionCommand, TheUsageNamesEveryAction)
{
    const QString usage = actionUsage();
    EXPECT_TRUE(usage.startsWith(u"usage: veltrane action NAME\n"_s)) << usage.toStdString();
    // The indent and the line break make each name fill a whole line, so a longer name containing
    // it would not pass.
    for (const QString& name : {u"show-popup"_s, u"clear-clipboard"_s, u"toggle-tracking"_s,
                                u"capture-now"_s, u"show-window"_s, u"fix-layout"_s})
        EXPECT_TRUE(usage.contains(u"  "_s + name + u'\n')) << name.toStdString();
}

// The callback only records ids, so a refused call shows as a list that still holds just the 3.
TEST(ActionCommand, RunsTheNamedHotkeyActionAndRefusesOtherWords)
{
    std::vector<int> ran;
    const CommandHandler handler = actionCommand([&](int id) { ran.push_back(id); });

    const Answer done = handler({u"toggle-tracking"_s});
    EXPECT_EQ(done.code, ExitCode::Done);
    EXPECT_TRUE(done.message.isEmpty());
    EXPECT_EQ(done.body, nullptr);
    EXPECT_EQ(ran, std::vector<int>{3});

    // Repeating a valid name is refused too, not run once or twice.
    for (const QStringList& arguments : {QStringList{}, QStringList{u"nonsense"_s},
                                         QStringList{u"show-popup"_s, u"show-popup"_s}}) {
        const Answer refused = handler(arguments);
        EXPECT_EQ(refused.code, ExitCode::BadUsage);
        EXPECT_EQ(refused.message, actionUsage());
    }
    EXPECT_EQ(ran, std::vector<int>{3});
}
