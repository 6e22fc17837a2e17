/*
 * Checks how the text typed into a number field becomes a value, at three moments: plain reading,
 * each change of the text, and leaving the field. Reading does not apply the range to a number, a
 * change limits it from above, and leaving enforces both ends. This lets a user pass through an
 * empty or too small text while typing. The start value also has a limit that depends on the
 * number of files, so that the last file's number still fits in 32 bits.
 */
#include "rename/NumberFields.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::rename;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Short names for the table rows below. The four fields differ in range: the start value may be 0,
// the others begin at 1, with upper ends of 10 for the digits and 256 for both deletion fields.
constexpr NumberField Start = NumberField::StartValue;
constexpr NumberField Digits = NumberField::Digits;
constexpr NumberField From = NumberField::DeleteFrom;
constexpr NumberField Count = NumberField::DeleteCount;

// Empty text reads as 0, but text that is not a number reads as the lowest value of its field: 0
// for the start value, 1 for the others. So "x1" gives 1 because it is invalid, not because of its
// digit. A number too long for 64 bits becomes the largest qint64.
TEST(NumberFields, TextReadsAsANumber)
{
    struct Case {
        const char* name;
        NumberField field;
        QString text;
        qint64 expected;
    };
    const Case cases[] = {
        {"Empty", Start, QString(), 0},
        {"EmptyDigits", Digits, QString(), 0},
        {"Number", Start, u"42"_s, 42},
        {"BelowTheRangeAsTyped", Count, u"0"_s, 0},
        {"NotANumberStart", Start, u"abc"_s, 0},
        {"NotANumberDigits", Digits, u"x1"_s, 1},
        {"NotANumberDeleteFrom", From, u"-"_s, 1},
        {"TooLongForAnyNumber", Start, u"99999999999999999999999"_s, 9223372036854775807},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldValue(c.field, c.text), c.expected);
    }
}

// An empty text gives no value at all, so the caller can tell it from a typed 0. The start value
// is capped at 2147483647 - (files - 1): with 3 files that is 2147483645, and the last file gets
// 2147483647. Too small values pass here and are raised on leaving.
TEST(NumberFields, ChangeLimitsFromAbove)
{
    struct Case {
        const char* name;
        NumberField field;
        QString text;
        qsizetype files;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"EmptyIsIgnored", Start, QString(), 3, std::nullopt},
        {"EmptyDigitsIgnored", Digits, QString(), 3, std::nullopt},
        {"StartAsTyped", Start, u"500"_s, 3, 500},
        {"StartAboveInt32", Start, u"3000000000"_s, 0, 2147483647},
        {"StartEmptyListKeepsTheInt32Limit", Start, u"2147483647"_s, 0, 2147483647},
        {"StartOneFile", Start, u"2147483647"_s, 1, 2147483647},
        {"StartLeavesRoomForTheLastFile", Start, u"2147483647"_s, 3, 2147483645},
        {"StartBelowTheListLimit", Start, u"2147483600"_s, 3, 2147483600},
        {"StartHugeText", Start, u"99999999999999999999999"_s, 2, 2147483646},
        {"StartNotANumber", Start, u"x"_s, 2, 0},
        {"DigitsAbove", Digits, u"11"_s, 0, 10},
        {"DigitsZeroAsTyped", Digits, u"0"_s, 0, 0},
        {"DeleteFromAbove", From, u"300"_s, 0, 256},
        {"DeleteCountAbove", Count, u"257"_s, 0, 256},
        {"DeleteCountZeroAsTyped", Count, u"0"_s, 0, 0},
        {"DeleteFromInRange", From, u"256"_s, 0, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valueOnChange(c.field, c.text, c.files), c.expected);
    }
}

// Empty and invalid are treated differently. An empty start value becomes 1 although 0 is in its
// range, and empty digits stay empty and ask for no recomputation. The file count is not passed
// in, so the limit that depends on the list is not applied at this point.
TEST(NumberFields, LeavingKeepsTheRange)
{
    struct Case {
        const char* name;
        NumberField field;
        QString text;
        QString expected;
        bool recompute;
    };
    const Case cases[] = {
        {"EmptyStartBecomesOne", Start, QString(), u"1"_s, true},
        {"EmptyDeleteFromBecomesOne", From, QString(), u"1"_s, true},
        {"EmptyDeleteCountBecomesOne", Count, QString(), u"1"_s, true},
        {"EmptyDigitsStaysEmpty", Digits, QString(), QString(), false},
        {"ZeroDigitsRaised", Digits, u"0"_s, u"1"_s, true},
        {"ZeroCountRaised", Count, u"0"_s, u"1"_s, true},
        {"ZeroStartIsInRange", Start, u"0"_s, u"0"_s, true},
        {"InRange", Digits, u"7"_s, u"7"_s, true},
        {"AboveLowered", From, u"999"_s, u"256"_s, true},
        {"NotANumberIsTheLowest", Count, u"zz"_s, u"1"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeftField left = valueOnLeave(c.field, c.text);
        EXPECT_EQ(left.text, c.expected);
        EXPECT_EQ(left.recompute, c.recompute);
    }
}

// An empty list counts like a single file; subtracting (0 - 1) would put the limit one above the
// 32-bit maximum.
TEST(NumberFields, StartValueLimitForTheList)
{
    EXPECT_EQ(startValueLimit(0), 2147483647);
    EXPECT_EQ(startValueLimit(1), 2147483647);
    EXPECT_EQ(startValueLimit(100'000), 2147483647 - 99'999);
}

} // namespace
