#include "DesktopTools.h"

#include <utility>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

namespace {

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

ToolResult DesktopTools::screenshot(const QString& file) const
{
    return run(u"import"_s, {u"-window"_s, u"root"_s, file});
}

} // namespace veltrane::e2e
