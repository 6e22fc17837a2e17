#include "control/ActionCommand.h"

#include "app/ActionNames.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

namespace veltrane::control {

std::optional<int> actionHotkeyId(const QStringList& arguments)
{
    if (arguments.size() != 1)
        return std::nullopt;
    // A name outside Latin-1 turns into question marks here, which no action's name has.
    const QByteArray name = arguments.first().toLatin1();
    return app::hotkeyIdOfAction(QLatin1StringView(name));
}

QString actionUsage()
{
    QString usage = u"usage: veltrane action NAME\nwhere NAME is one of:\n"_s;
    for (const app::NamedAction& action : app::NamedActions)
        usage += u"  "_s + action.name + u'\n';
    return usage;
}

CommandHandler actionCommand(std::function<void(int hotkeyId)> runHotkeyAction)
{
    return [run = std::move(runHotkeyAction)](const QStringList& arguments) -> Answer {
        const std::optional<int> id = actionHotkeyId(arguments);
        if (!id)
            return {ExitCode::BadUsage, actionUsage(), {}};
        run(*id);
        return {};
    };
}

int runActionClient(const QStringList& arguments, const ControlClient& client, QIODevice& out,
                    QIODevice& err)
{
    if (!actionHotkeyId(arguments)) {
        err.write(actionUsage().toUtf8());
        return static_cast<int>(ExitCode::BadUsage);
    }
    return client.run({ActionCommandWord, arguments}, out, err);
}

} // namespace veltrane::control
