/*
 * Acts on the test desktop by running xclip, xdotool and import as child processes, with the
 * environment and working folder set at construction. The wrappers end in `run`, and the window
 * queries build on one another: a search gives ids, the first becomes the window a title stands
 * for, and the focus, geometry and click calls pass that id back to xdotool. Ids stay the text
 * xdotool prints. Nothing is remembered between calls, so a window found by one call may be gone
 * by the next.
 */
#include "DesktopTools.h"

#include "Wait.h"

#include <QMap>

#include <utility>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

namespace {

// Trimming also removes the empty piece after the last line break, so "12\n34\n" gives {"12",
// "34"}.
QStringList lines(const QByteArray& text)
{
    QStringList result;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            result.append(QString::fromUtf8(line.trimmed()));
    }
    return result;
}

} // namespace

DesktopTools::DesktopTools(QProcessEnvironment environment, QString workingFolder)
    : m_environment(std::move(environment)), m_workingFolder(std::move(workingFolder))
{}

ToolResult DesktopTools::run(const QString& program, const QStringList& arguments,
                             const QByteArray& input) const
{
    return runTool(program, arguments, m_environment, input, DefaultWaitMs, m_workingFolder);
}

ToolResult DesktopTools::setClipboard(const QByteArray& data, const QString& type) const
{
    QStringList arguments{u"-selection"_s, u"clipboard"_s, u"-i"_s};
    if (!type.isEmpty())
        arguments << u"-t"_s << type;
    return run(u"xclip"_s, arguments, data);
}

ToolResult DesktopTools::clipboard(const QString& type) const
{
    return run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s, u"-t"_s, type});
}

QStringList DesktopTools::clipboardTargets() const
{
    // TARGETS is the X selection request that an owner answers with the names of its formats;
    // xclip prints one per line.
    const ToolResult result = clipboard(u"TARGETS"_s);
    return result.ok() ? lines(result.out) : QStringList();
}

ToolResult DesktopTools::xdotool(const QStringList& arguments) const
{
    return run(u"xdotool"_s, arguments);
}

ToolResult DesktopTools::key(const QString& keys) const
{
    return xdotool({u"key"_s, keys});
}

ToolResult DesktopTools::mouseMove(int x, int y) const
{
    return xdotool({u"mousemove"_s, QString::number(x), QString::number(y)});
}

ToolResult DesktopTools::click(int button) const
{
    return xdotool({u"click"_s, QString::number(button)});
}

QStringList DesktopTools::searchWindows(const QStringList& criteria) const
{
    // xdotool exits with 1 when it finds nothing.
    return lines(xdotool(QStringList{u"search"_s} + criteria).out);
}

std::optional<QString> DesktopTools::visibleWindow(const QString& title) const
{
    const QStringList windows = searchWindows({u"--onlyvisible"_s, u"--name"_s, title});
    if (windows.isEmpty())
        return std::nullopt;
    return windows.first();
}

bool DesktopTools::hasFocus(const QString& title) const
{
    // Both texts are decimal ids printed by xdotool, so they can be compared as they are. Without
    // a visible window the second tool is not run.
    const std::optional<QString> window = visibleWindow(title);
    return window && QString::fromUtf8(xdotool({u"getwindowfocus"_s}).out.trimmed()) == *window;
}

std::optional<QRect> DesktopTools::windowGeometry(const QString& title) const
{
    const std::optional<QString> window = visibleWindow(title);
    if (!window)
        return std::nullopt;
    // With --shell the output is made of NAME=number lines: "X=100" is stored as 100 under "X". A
    // name that is not in the output counts as 0 below.
    const ToolResult shell = xdotool({u"getwindowgeometry"_s, u"--shell"_s, *window});
    QMap<QString, int> values;
    for (const QByteArray& line : shell.out.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), line.mid(equals + 1).toInt());
    }
    return QRect(values.value(u"X"_s), values.value(u"Y"_s), values.value(u"WIDTH"_s),
                 values.value(u"HEIGHT"_s));
}

bool DesktopTools::clickInWindow(const QString& title, QPoint point, int button) const
{
    const std::optional<QString> window = visibleWindow(title);
    if (!window || !mouseMove(point.x(), point.y()).ok())
        return false;
    // The window may not be under the pointer yet, or another may still cover it. The click is
    // held back until xdotool names this window in the "window:" part of the pointer's location.
    const bool over = waitUntil([&] {
        return xdotool({u"getmouselocation"_s}).out.contains("window:" + window->toUtf8());
    });
    return over && click(button).ok();
}

ToolResult DesktopTools::screenshot(const QString& file) const
{
    // The root window covers the whole screen; import takes the image format from the file name's
    // extension.
    return run(u"import"_s, {u"-window"_s, u"root"_s, file});
}

} // namespace veltrane::e2e
