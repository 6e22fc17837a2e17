/*
 * Checks the two ways from the main window to About, the tray menu item and the new version label.
 * Both end in the aboutRequested signal, which the tests count with a spy instead of opening an
 * About window. setAboutAvailable() enables the menu item, and setNewVersionShown() shows or hides
 * the label.
 */
#include "../common/MouseEvents.h"
#include "../common/SessionWorld.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::MainWindow;

namespace {

class MainWindowAboutTest : public ::testing::Test, protected test::SessionWorld {
protected:
    // Finds the item by its visible text in either language, so the test that uses it calls
    // setLanguage() first.
    QAction& aboutItem() const
    {
        QAction* item = nullptr;
        for (QAction* action : window.trayMenu().actions()) {
            if (action->text() == u"About"_s || action->text() == u"О программе"_s)
                item = action;
        }
        EXPECT_NE(item, nullptr);
        return *item;
    }

    void clickLabel()
    {
        QLabel& label = window.newVersionLabel();
        const QPointF global = label.mapToGlobal(QPointF(2, 2));
        test::press(&label, {2, 2}, global);
        test::release(&label, {2, 2}, global);
    }

    // The arguments come from the SessionWorld base, which is built before this member and
    // destroyed after it.
    MainWindow window{{session.state(), session, slots, pipeline, fake.platform, drag, focus}};
};

TEST_F(MainWindowAboutTest, TheMenuItemOpensAboutOnceItIsAvailable)
{
    window.setLanguage();
    QSignalSpy requested(&window, &MainWindow::aboutRequested);
    EXPECT_FALSE(aboutItem().isEnabled());
    window.setAboutAvailable(true);
    ASSERT_TRUE(aboutItem().isEnabled());
    aboutItem().trigger();
    EXPECT_EQ(requested.size(), 1);
}

TEST_F(MainWindowAboutTest, TheNewVersionLabelShowsWhileOneIsKnownAndOpensAbout)
{
    window.setAboutAvailable(true);
    window.showWindow();
    QSignalSpy requested(&window, &MainWindow::aboutRequested);
    // An available About alone must not bring up the label.
    EXPECT_FALSE(window.newVersionLabel().isVisible());

    window.setNewVersionShown(true);
    ASSERT_TRUE(window.newVersionLabel().isVisible());
    clickLabel();
    EXPECT_EQ(requested.size(), 1);

    window.setNewVersionShown(false);
    EXPECT_FALSE(window.newVersionLabel().isVisible());
}

} // namespace
