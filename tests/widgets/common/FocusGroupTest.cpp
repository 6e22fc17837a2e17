#include "ui/common/FocusGroup.h"

#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using veltrane::ui::FocusGroup;

namespace {

bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

TEST(FocusGroup, TheMembersAndTheirDialogsKeepEachOtherUpUntilTheFocusLeavesThemAll)
{
    QWidget first;
    QWidget second;
    QWidget stranger;
    FocusGroup group;
    int firstLeft = 0;
    int secondLeft = 0;
    group.add(&first, [&] { ++firstLeft; });
    group.add(&second, [&] { ++secondLeft; });

    ASSERT_TRUE(activate(first));
    ASSERT_TRUE(activate(second));
    QDialog overFirst(&first);
    ASSERT_TRUE(activate(overFirst));
    EXPECT_TRUE(group.hasFocus());
    EXPECT_EQ(firstLeft + secondLeft, 0);

    ASSERT_TRUE(activate(stranger));
    EXPECT_FALSE(group.hasFocus());
    EXPECT_EQ(firstLeft, 1);
    EXPECT_EQ(secondLeft, 1);

    // While a member's own picker runs, the group leaves its windows alone.
    ASSERT_TRUE(activate(first));
    group.pause();
    ASSERT_TRUE(activate(stranger));
    group.resume();
    EXPECT_EQ(firstLeft, 1);

    // The focus goes to the first visible member other than the one leaving.
    ASSERT_TRUE(activate(second));
    EXPECT_TRUE(group.handFocusFrom(&second));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&first));
    first.hide();
    EXPECT_FALSE(group.handFocusFrom(&second));

    // A member that left runs no action any more.
    group.remove(&first);
    ASSERT_TRUE(activate(stranger));
    EXPECT_EQ(firstLeft, 1);
    EXPECT_EQ(secondLeft, 2);
}

} // namespace
