/*
 * Maps the first argument to a start mode through a fixed word list; later arguments have no
 * influence on the choice.
 */
#include "app/StartMode.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::app {

StartMode startModeFor(const QStringList& arguments)
{
    // Built once, on the first call. The size is spelled out, so adding a word means raising 16 as
    // well, or the list does not compile.
    static const std::array<std::pair<QString, StartMode>, 16> words{{
        {u"lololololololo"_s, StartMode::MainWindowOnly},
        {u"copy"_s, StartMode::CopyHelper},
        {u"rename"_s, StartMode::Renamer},
        {u"reboot"_s, StartMode::Reboot},
        {u"update"_s, StartMode::Update},
        {u"action"_s, StartMode::Command},
        {u"list"_s, StartMode::Command},
        {u"get"_s, StartMode::Command},
        {u"put"_s, StartMode::Command},
        {u"add"_s, StartMode::Command},
        {u"search"_s, StartMode::Command},
        {u"history"_s, StartMode::Command},
        {u"help"_s, StartMode::Command},
        {u"--help"_s, StartMode::Command},
        {u"-h"_s, StartMode::Command},
        {u"--version"_s, StartMode::Command},
    }};
    // Has to precede the loop, since first() must not be called on an empty list.
    if (arguments.isEmpty())
        return StartMode::Normal;
    for (const auto& [word, mode] : words) {
        if (arguments.first() == word)
            return mode;
    }
    return StartMode::Normal;
}

} // namespace veltrane::app
