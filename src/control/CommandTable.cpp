#include "control/CommandTable.h"

using namespace Qt::StringLiterals;

namespace veltrane::control {

void CommandTable::add(const QString& command, CommandHandler handler)
{
    m_handlers.insert(command, std::move(handler));
}

Answer CommandTable::answer(const Request& request) const
{
    const auto handler = m_handlers.constFind(request.command);
    if (handler == m_handlers.cend())
        return {
            ExitCode::BadUsage, u"veltrane: unknown command \"%1\"\n"_s.arg(request.command), {}};
    return (*handler)(request.arguments);
}

} // namespace veltrane::control
