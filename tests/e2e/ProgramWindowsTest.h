#pragma once

#include "harness/E2eTest.h"

#include <QPoint>
#include <QRect>

namespace veltrane::e2e {

// Where trayer, started by the test desktop, shows the program's tray icon.
inline const QPoint TrayIcon{1908, 16};
inline const QString MainTitle = QStringLiteral("^Veltrane v1.8$");

// Tests that work the program's windows as the user does: a running instance, its main window
// brought up from the tray icon and its slots clicked, while xclip plays the other program.
class ProgramWindowsTest : public E2eTest {
protected:
    // Starts the program and waits until it is up, its icon in the tray.
    void startProgram();
    // Waits until the tray shows the icon of a running instance.
    void waitForTrayIcon() const;

    QByteArray slotRecord(int n) const;
    std::optional<QRect> mainWindow() const { return tools().windowGeometry(MainTitle); }
    bool mainWindowShown() const { return mainWindow().has_value(); }
    // Clicks the tray icon and waits for the main window.
    void showFromTray();
    // The visible windows of the program's class: the tray icon, open windows and menus.
    qsizetype visibleProgramWindows() const
    {
        return tools()
            .searchWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                            QStringLiteral("veltrane")})
            .size();
    }
    // Opens the tray icon's menu and chooses its `n`th item (1 = "Startup", 2 = the language
    // menu, 3 = "Options...", 4 = "History", 5 = "About"; greyed items do not count) with the keys.
    void chooseFromTrayMenu(int n);
    // Clicks slot `n` of the visible main window with `button`.
    void clickSlot(int n, int button);
    bool clipboardIs(const QByteArray& text,
                     const QString& type = QStringLiteral("UTF8_STRING")) const
    {
        return tools().clipboard(type).out == text;
    }

    ProgramProcess* m_instance = nullptr;
    QRect m_window;
};

} // namespace veltrane::e2e
