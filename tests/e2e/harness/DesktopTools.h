#pragma once

#include "ToolRunner.h"

#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace veltrane::e2e {

// The command-line tools that play the user and the user's other programs on the test desktop:
// xclip for the clipboard, xdotool for keys, mouse and windows, ImageMagick for screenshots,
// and any other tool (sqlite3 and the like) through `run`.
class DesktopTools {
public:
    DesktopTools(QProcessEnvironment environment, QString workingFolder);

    // Runs any tool with the test's environment.
    ToolResult run(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}) const;

    // Offers `data` on the CLIPBOARD selection as `type` (xclip's default text type when
    // empty). xclip stays behind as the owner until another program takes the clipboard or the
    // test ends.
    ToolResult setClipboard(const QByteArray& data, const QString& type = {}) const;
    // Asks the clipboard owner for `type`.
    ToolResult clipboard(const QString& type = QStringLiteral("UTF8_STRING")) const;
    // The types the clipboard owner offers; empty when there is no owner.
    QStringList clipboardTargets() const;

    ToolResult xdotool(const QStringList& arguments) const;
    // Presses and releases keys, as in `key(u"ctrl+shift+v"_s)`.
    ToolResult key(const QString& keys) const;
    ToolResult mouseMove(int x, int y) const;
    ToolResult click(int button = 1) const;
    // Ids of the windows `xdotool search` finds with `criteria`, e.g. {"--pid", "123"}.
    QStringList searchWindows(const QStringList& criteria) const;
    // The first visible window whose title matches the regular expression `title`.
    std::optional<QString> visibleWindow(const QString& title) const;
    // Whether that window has the keyboard focus, so that keys typed now reach it.
    bool hasFocus(const QString& title) const;
    // Where that window stands on the screen.
    std::optional<QRect> windowGeometry(const QString& title) const;
    // Moves the pointer to `point` (screen), waits until it is over the window titled `title`,
    // and clicks `button` there. False when the pointer never reached the window.
    bool clickInWindow(const QString& title, QPoint point, int button = 1) const;

    // Saves the whole screen as a PNG file.
    ToolResult screenshot(const QString& file) const;

private:
    QProcessEnvironment m_environment;
    QString m_workingFolder;
};

} // namespace veltrane::e2e
