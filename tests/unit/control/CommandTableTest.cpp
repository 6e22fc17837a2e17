/*
 * Checks that a command table hands a known command its arguments unchanged and passes its answer
 * back, and that a word nobody added gives BadUsage with a message naming it.
 */
#include "control/CommandTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::control;

TEST(CommandTable, ACommandGetsItsArgumentsAndAnUnknownOneIsBadUsage)
{
    QStringList given;
    CommandTable table;
    table.add(u"action"_s, [&](const QStringList& arguments) {
        given = arguments;
        return Answer{ExitCode::Done, u"ran"_s, {}};
    });

    const Answer known = table.answer({u"action"_s, {u"a"_s, u"b c"_s}});
    EXPECT_EQ(known.code, ExitCode::Done);
    EXPECT_EQ(known.message, u"ran"_s);
    EXPECT_EQ(given, (QStringList{u"a"_s, u"b c"_s}));

    given.clear();
    // Words are matched exactly, so a capital letter or a trailing space makes another command;
    // "list" was never added here.
    for (const QString& command : {u"Action"_s, u"list"_s, u"action "_s}) {
        const Answer unknown = table.answer({command, {u"show-window"_s}});
        EXPECT_EQ(unknown.code, ExitCode::BadUsage) << command.toStdString();
        EXPECT_TRUE(unknown.message.contains(u"unknown command \"%1\""_s.arg(command)))
            << unknown.message.toStdString();
    }
    EXPECT_TRUE(given.isEmpty());
}
