/*
 * Tests the numeric reading of versions: parse gives either a value that can be ordered or nothing
 * at all. The comparisons go through version(), which reports text that does not parse as a
 * failure.
 */
#include "update/VersionNumber.h"

#include "update/VersionFile.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using veltrane::update::VersionNumber;

namespace {

VersionNumber version(const QString& text)
{
    const std::optional<VersionNumber> parsed = VersionNumber::parse(text);
    EXPECT_TRUE(parsed) << text.toStdString();
    // ASSERT cannot be used in a function that returns a value, so a failed parse is noted above
    // and 0 is returned in place of reading an empty optional.
    return parsed.value_or(*VersionNumber::parse(u"0"_s));
}

struct OrderCase {
    QString older;
    QString newer;
};

class VersionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrder, NumbersAreComparedOneByOne)
{
    const OrderCase& c = GetParam();
    EXPECT_LT(version(c.older), version(c.newer));
    EXPECT_GT(version(c.newer), version(c.older));
    EXPECT_NE(version(c.older), version(c.newer));
}

// 1.9 before 1.10 is the case that a comparison as text gets wrong, since the character 9 sorts
// after 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionOrder,
    ::testing::Values(OrderCase{u"1.8"_s, u"1.9"_s}, OrderCase{u"1.9"_s, u"1.10"_s},
                      OrderCase{u"1.8"_s, u"1.8.1"_s}, OrderCase{u"1.8.9"_s, u"1.9"_s},
                      OrderCase{u"1.99"_s, u"2"_s}, OrderCase{u"0.9"_s, u"1.0.0.1"_s},
                      OrderCase{u"999999998"_s, u"999999999"_s}));

TEST(VersionNumber, MissingTrailingNumbersCountAsZeroAndLeadingZerosAreIgnored)
{
    EXPECT_EQ(version(u"1.8"_s), version(u"1.8.0"_s));
    EXPECT_EQ(version(u"1.8"_s), version(u"1.8.0.0"_s));
    EXPECT_EQ(version(u"1.08"_s), version(u"1.8"_s));
    EXPECT_EQ(version(u"2"_s), version(u"2.0"_s));
}

TEST(VersionNumber, AnythingButDottedNumbersIsNoVersion)
{
    for (const QString& text : {u""_s, u"."_s, u"1."_s, u".1"_s, u"1..8"_s, u"1.8 "_s, u" 1.8"_s,
                                u"v1.8"_s, u"1.8a"_s, u"+1.8"_s, u"-1.8"_s, u"1,8"_s,
                                u"1.2.3.4.5"_s, u"1234567890"_s, u"1.\u0663"_s, u"<html>"_s})
        EXPECT_FALSE(VersionNumber::parse(text)) << text.toStdString();
}

TEST(VersionNumber, TheRunningVersionIsTheProgramVersion)
{
    EXPECT_EQ(veltrane::update::runningVersion(),
              version(QString::fromUtf16(veltrane::update::ProgramVersion)));
}

} // namespace
