/*
 * Checks the conversions between a text as the user sees it and the values kept for it in a row:
 * date, stored text, kind, length and lower-cased text. Most tests walk a table of cases, with
 * SCOPED_TRACE naming the case that fails. Quotes are stored as a token, so the expected strings
 * are put together from a copy of that token, which the first test compares with the constant in
 * use.
 */
#include "history/StoredForm.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::history;

namespace {

const QString Token = u"<<!<tiravele>>!>"_s;

QDateTime at(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

TEST(StoredForm, QuoteTokenIsTheStoredText)
{
    // Text stored with one token cannot be read back with another, so the literal is spelled out
    // here and a changed constant fails at once.
    EXPECT_EQ(QuoteToken, Token);
}

TEST(StoredForm, DateIsDayMonthYearAndTwentyFourHourTime)
{
    struct Case {
        QDateTime when;
        QString expected;
    };
    // The cases cover zero padding in each field, down to the year 987 that becomes 0987. They
    // also separate exact midnight, which gives a bare date, from one millisecond later, which
    // shows 00:00:00.
    const Case cases[] = {
        {at(2024, 3, 5, 14, 3, 9), u"05.03.2024 14:03:09"_s},
        {at(2024, 12, 31, 23, 59, 59), u"31.12.2024 23:59:59"_s},
        {at(2024, 1, 1, 0, 0, 1), u"01.01.2024 00:00:01"_s},
        {at(2024, 7, 9, 12, 0, 0), u"09.07.2024 12:00:00"_s},
        {at(987, 7, 9, 1, 2, 3), u"09.07.0987 01:02:03"_s},
        // Milliseconds are not shown; only exact midnight drops the time.
        {at(2024, 2, 29, 9, 8, 7, 999), u"29.02.2024 09:08:07"_s},
        {at(2024, 6, 1, 0, 0, 0, 1), u"01.06.2024 00:00:00"_s},
        {at(2024, 6, 1, 0, 0, 0), u"01.06.2024"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(formatDate(c.when), c.expected);
    }
}

TEST(StoredForm, TextRowValues)
{
    struct Case {
        const char* name;
        QString text;
        QString storedText;
        QString length;
        QString lowerText;
    };
    // The length counts UTF-16 units of the original text without carriage returns.
    // "abcde\r\nfghij" has 12 units and gives 11, and a quote counts as 1 although its token takes
    // 16 units in the stored text. Lower-casing the upper-case look-alike yields the real token,
    // but only in lowerText.
    const Case cases[] = {
        {"Quotes", u"say \"hi\""_s, u"say "_s + Token + u"hi"_s + Token, u"8"_s,
         u"say "_s + Token + u"hi"_s + Token},
        {"TwoLinesCrLf", u"abcde\r\nfghij"_s, u"abcde\r\nfghij"_s, u"11"_s, u"abcde\r\nfghij"_s},
        {"LoneLfCounts", u"ab\ncd"_s, u"ab\ncd"_s, u"5"_s, u"ab\ncd"_s},
        {"LoneCrDoesNot", u"ab\rcd"_s, u"ab\rcd"_s, u"4"_s, u"ab\rcd"_s},
        {"TrailingCrLf", u"x\r\n"_s, u"x\r\n"_s, u"2"_s, u"x\r\n"_s},
        {"Cyrillic", u"ПРИВЕТ"_s, u"ПРИВЕТ"_s, u"6"_s, u"привет"_s},
        {"SharpS", u"STRAßE"_s, u"STRAßE"_s, u"6"_s, u"straße"_s},
        {"SurrogatePairIsTwoUnits", u"a😀"_s, u"a😀"_s, u"3"_s, u"a😀"_s},
        // A text holding the token itself is stored as it is and later reads back as a quote.
        {"TokenInText", u"x"_s + Token + u"\""_s, u"x"_s + Token + Token, u"18"_s,
         u"x"_s + Token + Token},
        {"UpperCaseToken", u"<<!<TIRAVELE>>!>"_s, u"<<!<TIRAVELE>>!>"_s, u"16"_s, Token},
        {"OnlyQuote", u"\""_s, Token, u"1"_s, Token},
        {"SqlLooking", u"Robert'); DROP TABLE History;--"_s, u"Robert'); DROP TABLE History;--"_s,
         u"31"_s, u"robert'); drop table history;--"_s},
    };
    const QDateTime when = at(2024, 3, 5, 14, 3, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NewRow row = textRow(c.text, when);
        EXPECT_EQ(row.date, u"05.03.2024 14:03:09"_s);
        EXPECT_EQ(row.storedText, c.storedText);
        EXPECT_EQ(row.kind, u"CF_TEXT"_s);
        EXPECT_EQ(row.length, c.length);
        EXPECT_EQ(row.lowerText, c.lowerText);
    }
}

TEST(StoredForm, FileRowEndsEveryPathWithCrLf)
{
    struct Case {
        const char* name;
        QStringList paths;
        QString storedText;
        QString lowerText;
    };
    const Case cases[] = {
        {"OnePath", {u"/home/me/a.txt"_s}, u"/home/me/a.txt\r\n"_s, u"/home/me/a.txt\r\n"_s},
        {"TwoPaths",
         {u"/Data/Отчёт.PDF"_s, u"/tmp/B"_s},
         u"/Data/Отчёт.PDF\r\n/tmp/B\r\n"_s,
         u"/data/отчёт.pdf\r\n/tmp/b\r\n"_s},
        {"QuoteInName",
         {u"/tmp/say \"x\""_s},
         u"/tmp/say "_s + Token + u"x"_s + Token + u"\r\n"_s,
         u"/tmp/say "_s + Token + u"x"_s + Token + u"\r\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NewRow row = fileRow(c.paths, at(2024, 6, 1, 0, 0, 0));
        EXPECT_EQ(row.date, u"01.06.2024"_s);
        EXPECT_EQ(row.storedText, c.storedText);
        EXPECT_EQ(row.kind, u"CF_HDROP"_s);
        // A list of paths has no character count, so the length is absent rather than zero or
        // empty.
        EXPECT_FALSE(row.length.has_value());
        EXPECT_EQ(row.lowerText, c.lowerText);
    }
}

TEST(StoredForm, EditedRowTakesTheValuesOfTheNewText)
{
    const EditedRow row = editedRow(42, u"Line \"1\"\r\nLINE 2"_s);
    EXPECT_EQ(row.id, 42);
    EXPECT_EQ(row.storedText, u"Line "_s + Token + u"1"_s + Token + u"\r\nLINE 2"_s);
    // The length comes from the edited text, not from the longer stored form: 8 characters, one
    // line feed and 6 characters make 15.
    EXPECT_EQ(row.length, u"15"_s);
    EXPECT_EQ(row.lowerText, u"line "_s + Token + u"1"_s + Token + u"\r\nline 2"_s);
}

TEST(StoredForm, ReadersTurnEveryTokenBackIntoAQuote)
{
    struct Case {
        QString storedText;
        QString shown;
    };
    // The match is exact in case, so the upper-case look-alike stays as it is, and extra angle
    // brackets beside a token must not shift the match.
    const Case cases[] = {
        {u"say "_s + Token + u"hi"_s + Token, u"say \"hi\""_s},
        {Token + Token, u"\"\""_s},
        {u"<"_s + Token + u">"_s, u"<\">"_s},
        {u"no token"_s, u"no token"_s},
        {u"<<!<TIRAVELE>>!>"_s, u"<<!<TIRAVELE>>!>"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(fromStoredForm(c.storedText), c.shown);
    }
}

TEST(StoredForm, SearchTermIsTheLowerCasedStoredForm)
{
    struct Case {
        QString typed;
        QString term;
    };
    // A term has to come out like the lowerText of a row with the same text, or a search for a
    // quote would miss it. Percent signs, underscores and single quotes pass through unchanged.
    const Case cases[] = {
        {u"Say \"HI\""_s, u"say "_s + Token + u"hi"_s + Token},
        {u"ПРИВЕТ"_s, u"привет"_s},
        {u"50%_OFF"_s, u"50%_off"_s},
        {u"'; DROP TABLE History; --"_s, u"'; drop table history; --"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(searchTerm(c.typed), c.term);
    }
}

} // namespace
