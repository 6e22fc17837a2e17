/*
 * Starts a complete session once with an empty data folder and checks where the windows, the data
 * folder and the autostart path end up.
 */
#include "app/Session.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;

// The real backends under the offscreen screen: a first start places the windows in the
// corners of that screen's work area.
TEST(SessionOnScreen, FirstStartPlacesTheWindowsOnTheRealWorkArea)
{
    QTemporaryDir root;
    // Set before the platform and the session exist, so that the data folder is placed under the
    // temporary root and not in the user's own home.
    qputenv("XDG_DATA_HOME", root.filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath(u"config"_s).toUtf8());
    auto platform = platform::createPlatform();
    app::Session session(*platform, app::StartMode::MainWindowOnly,
                         root.filePath(u"prog/veltrane"_s));
    session.start();

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_FALSE(area.isEmpty());
    const app::WindowPlacement& placement = session.state().placement;
    // On a work area of 800 by 600 this gives (360, 191) for the main window and (0, 510) for the
    // popup.
    EXPECT_EQ(placement.mainWindow, QPoint(area.width() - 440, area.height() - 409));
    EXPECT_EQ(placement.popup, QPoint(0, area.height() - 90));
    EXPECT_EQ(session.state().data.folder, root.filePath(u"data/Quorrin Programs/Veltrane"_s));
    EXPECT_EQ(platform->autostart->programPath(), root.filePath(u"prog/veltrane"_s));
}
