#include "app/OptionsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;
using veltrane::app::OptionsLines;

namespace {

struct ParseCase {
    const char* name;
    QByteArray bytes;
    QList<int> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

const ParseCase parseCases[] = {
    {"NineGoodLines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"GarbageOnLineThree", "10\r\n20\r\nabc\r\n40\r\n", {10, 20}},
    {"TrailingLettersStop", "10\r\n12abc\r\n30\r\n", {10}},
    {"ExponentStops", "1e3\r\n5\r\n", {}},
    {"FractionStops", "1\r\n2.5\r\n", {1}},
    {"NegativeValues",
     "-1\r\n0\r\n-2147483648\r\n+5\r\n",
     {-1, 0, std::numeric_limits<int>::min(), 5}},
    {"LargestValue", "2147483647\r\n", {std::numeric_limits<int>::max()}},
    {"OverflowStops", "7\r\n99999999999\r\n8\r\n", {7}},
    {"JustAboveMaxStops", "2147483648\r\n", {}},
    {"EmptyFile", "", {}},
    {"EmptyLineStops", "1\r\n\r\n3\r\n", {1}},
    {"BlankLineStops", "1\r\n \t\r\n3\r\n", {1}},
    {"LfOnly", "1\n2\n3\n", {1, 2, 3}},
    {"MixedLineEnds", "1\n2\r\n3\n", {1, 2, 3}},
    {"NoFinalLineEnd", "1\r\n2", {1, 2}},
    {"MoreThanNineLines",
     "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"GarbageAfterNinthLineIgnored",
     "1\n2\n3\n4\n5\n6\n7\n8\n9\nnot a number\n",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"BlanksAroundNumbers", "  1\r\n2\t\r\n \t-3 \t\r\n", {1, 2, -3}},
    {"InnerBlankStops", "1\r\n2 3\r\n", {1}},
    {"LoneCarriageReturnStops", "1\r2\r\n", {}},
    {"NonAsciiStops", "1\r\n\xD9\xA3\r\n", {1}},
    {"NulByteStops", QByteArray("1\r\n2\0\r\n", 7), {1}},
};

class OptionsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(OptionsParse, ReadsLeadingValidLines)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(veltrane::app::parseOptionsLines(c.bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsParse, testing::ValuesIn(parseCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(OptionsFormat, WritesNineCrLfLinesThatParseBack)
{
    const OptionsLines values = {
        0, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 7, 8, 9, -100};
    const QByteArray bytes = veltrane::app::formatOptionsLines(values);

    EXPECT_EQ(bytes, QByteArray("0\r\n-1\r\n42\r\n2147483647\r\n-2147483648\r\n7\r\n8\r\n9\r\n"
                                "-100\r\n"));
    EXPECT_EQ(veltrane::app::parseOptionsLines(bytes), QList<int>(values.begin(), values.end()));
}

TEST(OptionsFileOnDisk, WriteThenRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"options"_s);
    const OptionsLines values = {9, 8, 7, 6, 5, 4, 3, 2, -1};

    ASSERT_TRUE(veltrane::app::writeOptionsFile(path, values));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), veltrane::app::formatOptionsLines(values));
    EXPECT_EQ(veltrane::app::readOptionsFile(path), QList<int>(values.begin(), values.end()));
}

TEST(OptionsFileOnDisk, UnreadableFileGivesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oversized = dir.filePath(u"oversized"_s);
    {
        QFile file(oversized);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = "1\r\n" + QByteArray(veltrane::app::OptionsFileMaxBytes, ' ');
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    EXPECT_EQ(veltrane::app::readOptionsFile(dir.filePath(u"missing"_s)), std::nullopt);
    EXPECT_EQ(veltrane::app::readOptionsFile(dir.path()), std::nullopt);
    EXPECT_EQ(veltrane::app::readOptionsFile(oversized), std::nullopt);
}

TEST(OptionsFileOnDisk, EmptyFileGivesNoValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"options"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(veltrane::app::readOptionsFile(path), QList<int>{});
}

} // namespace
