#include "ui/common/Language.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::ui;

namespace {

constexpr BilingualText Exit{u"Exit", u"Выход"};

} // namespace

TEST(Language, TextFollowsTheLanguageAndFallsBackToEnglish)
{
    const struct {
        int language;
        QString expected;
    } cases[] = {{0, u"Exit"_s}, {1, u"Выход"_s}, {5, u"Exit"_s}, {-1, u"Exit"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(Exit.in(c.language), c.expected);
    }
}

TEST(Language, OnlyZeroAndOneAreLanguages)
{
    EXPECT_TRUE(isKnownLanguage(0));
    EXPECT_TRUE(isKnownLanguage(1));
    EXPECT_FALSE(isKnownLanguage(2));
    EXPECT_FALSE(isKnownLanguage(-1));
}
