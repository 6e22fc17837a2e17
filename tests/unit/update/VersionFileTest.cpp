/*
 * Tests how the downloaded version file is judged. The table feeds contents straight to
 * judgeVersionFile, which compares the first line with the running version 1.8 and returns an
 * answer plus, for a new version, its text; takeVersionFile is then tested on a real file, which
 * it reads and deletes.
 */
#include "update/VersionFile.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::update;

namespace {

struct VersionCase {
    const char* name;
    std::optional<QByteArray> content;
    VersionAnswer answer;
    QString newVersion;
};

class VersionFileRules : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionFileRules, FirstLineIsComparedAsAWhole)
{
    const VersionCase& c = GetParam();
    const VersionCheck result = judgeVersionFile(c.content);
    EXPECT_EQ(result.answer, c.answer);
    EXPECT_EQ(result.newVersion, c.newVersion);
}

// A difference in the text is enough to count as new, an older number or a trailing blank
// included, while an empty first line or one that is just <html> gives no answer. The line end
// separates the two error pages: with a break after <html> the first line is a known mark, without
// it the whole page is taken as the version text.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionFileRules,
    ::testing::Values(
        VersionCase{"Same", QByteArray("1.8"), VersionAnswer::Latest, {}},
        VersionCase{
            "SameWithCrLfAndMore", QByteArray("1.8\r\nnotes\r\n"), VersionAnswer::Latest, {}},
        VersionCase{"Older", QByteArray("1.7\n"), VersionAnswer::NewVersion, u"1.7"_s},
        VersionCase{"Newer", QByteArray("2.0"), VersionAnswer::NewVersion, u"2.0"_s},
        VersionCase{"TrailingBlankIsAnotherText", QByteArray("1.8 "), VersionAnswer::NewVersion,
                    u"1.8 "_s},
        VersionCase{"LongerText", QByteArray("1.80"), VersionAnswer::NewVersion, u"1.80"_s},
        VersionCase{"Empty", QByteArray(), VersionAnswer::Unavailable, {}},
        VersionCase{"EmptyFirstLine", QByteArray("\r\n1.8"), VersionAnswer::Unavailable, {}},
        VersionCase{"Missing", std::nullopt, VersionAnswer::Unavailable, {}},
        VersionCase{
            "ErrorPage", QByteArray("<html>\n<body>404</body>"), VersionAnswer::Unavailable, {}},
        VersionCase{"ErrorPageOnOneLine", QByteArray("<html><body>404</body></html>"),
                    VersionAnswer::NewVersion, u"<html><body>404</body></html>"_s},
        VersionCase{"Utf8", QByteArray("1.9 \xce\xb2"), VersionAnswer::NewVersion,
                    u"1.9 \u03b2"_s}),
    [](const ::testing::TestParamInfo<VersionCase>& testCase) { return testCase.param.name; });

TEST(VersionFile, TakingTheFileDeletesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"new_version"_s);
    veltrane::update::testing::put(path, "1.7\r\n");
    EXPECT_EQ(takeVersionFile(path).newVersion, u"1.7"_s);
    EXPECT_FALSE(QFile::exists(path));
    // The second call finds no file left, which ends like missing content.
    EXPECT_EQ(takeVersionFile(path).answer, VersionAnswer::Unavailable);
}

} // namespace
