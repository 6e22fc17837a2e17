#include "control/CommandTable.h"

using namespace Qt::StringLiterals;

namespace veltrane::control {

void CommandTable::add(const QString& command, CommandHandler handler)
{
    m_commands.insert(
        command, {[handler = std::move(handler)](const QStringList& arguments, const QByteArray&) {
                      return handler(arguments);
                  },
                  false});
}

void CommandTable::addReadingInput(const QString& command, InputCommandHandler handler)
{
    m_commands.insert(command, {std::move(handler), true});
}

bool CommandTable::readsInput(const QString& command) const
{
    const auto found = m_commands.constFind(command);
    return found != m_commands.cend() && found->readsInput;
}

Answer CommandTable::answer(const Request& request, const QByteArray& input) const
{
    const auto found = m_commands.constFind(request.command);
    if (found == m_commands.cend())
        return failure(ExitCode::BadUsage,
                       u"veltrane: unknown command \"%1\"\n"_s.arg(request.command));
    return found->handler(request.arguments, input);
}

} // namespace veltrane::control
