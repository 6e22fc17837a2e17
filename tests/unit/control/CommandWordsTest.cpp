/*
 * Checks how the words after a command are turned into typed calls. Each parser returns an empty
 * optional for words it refuses, so the tests look first at whether there is a call and then at
 * its fields. Parsing judges only the form of a number, not whether a slot or row with it exists.
 */
#include "control/CommandWords.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::control;

namespace {

TEST(CommandWords, SearchTakesOneTextAndItsOptionsInAnyOrder)
{
    const struct {
        QStringList words;
        // Empty when the words must be refused; the two fields below are then not compared.
        std::optional<QString> text;
        // Zero stands for no limit given, which is why an explicit "--limit 0" is refused among
        // the cases.
        qsizetype limit = 0;
        bool json = false;
    } cases[] = {
        {{u"invoice"_s}, u"invoice"_s},
        {{u"--limit"_s, u"5"_s, u"invoice"_s, u"--json"_s}, u"invoice"_s, 5, true},
        {{u"invoice"_s, u"--limit=12"_s}, u"invoice"_s, 12},
        {{u"two words"_s}, u"two words"_s},
        // The empty text finds every row, as the empty search box does.
        {{u""_s}, u""_s},
        // After "--" a word that looks like an option is the text.
        {{u"--json"_s, u"--"_s, u"--limit"_s}, u"--limit"_s, 0, true},
        {{}, std::nullopt},
        {{u"a"_s, u"b"_s}, std::nullopt},
        {{u"a"_s, u"--limit"_s}, std::nullopt},
        {{u"a"_s, u"--limit"_s, u"0"_s}, std::nullopt},
        {{u"a"_s, u"--limit=-3"_s}, std::nullopt},
        {{u"a"_s, u"--limit"_s, u"1e3"_s}, std::nullopt},
        {{u"a"_s, u"--jsn"_s}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join(u" | "_s).toStdString());
        const std::optional<SearchCall> call = searchCall(c.words);
        ASSERT_EQ(call.has_value(), c.text.has_value());
        if (!call)
            continue;
        EXPECT_EQ(call->text, *c.text);
        EXPECT_EQ(call->limit, c.limit);
        EXPECT_EQ(call->json, c.json);
    }
}

TEST(CommandWords, NumbersAreDigitsAloneAboveZero)
{
    EXPECT_EQ(slotCall({u"12"_s})->slot, 12);
    EXPECT_EQ(slotCall({u"99"_s})->slot, 99);
    // Signs, spaces and fractions are refused, and so is the twenty-digit number, which is beyond
    // 64 bits and must not wrap around to some other slot.
    for (const QString& word :
         {u"0"_s, u"-1"_s, u"+1"_s, u" 1"_s, u"1.0"_s, u"x"_s, u""_s, u"99999999999999999999"_s})
        EXPECT_FALSE(slotCall({word})) << word.toStdString();
    EXPECT_FALSE(slotCall({}));
    EXPECT_FALSE(slotCall({u"1"_s, u"2"_s}));

    // Seventy billion does not fit in 32 bits, so a row id has to be parsed and kept as a 64-bit
    // number.
    EXPECT_EQ(historyCall({u"get"_s, u"70000000000"_s})->id, 70'000'000'000);
    EXPECT_TRUE(historyCall({u"put"_s, u"7"_s})->put);
    EXPECT_FALSE(historyCall({u"get"_s, u"7"_s})->put);
    EXPECT_FALSE(historyCall({u"show"_s, u"7"_s}));
    EXPECT_FALSE(historyCall({u"get"_s}));
    EXPECT_FALSE(historyCall({u"get"_s, u"0"_s}));

    EXPECT_FALSE(listCall({})->json);
    EXPECT_TRUE(listCall({u"--json"_s})->json);
    EXPECT_FALSE(listCall({u"--json"_s, u"--json"_s}));
    EXPECT_TRUE(isAddCall({}));
    EXPECT_FALSE(isAddCall({u"text"_s}));
}

} // namespace
