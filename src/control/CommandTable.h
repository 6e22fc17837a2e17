#pragma once

#include "control/Answer.h"
#include "control/Request.h"

#include <QHash>

#include <functional>

namespace veltrane::control {

// Carries out one command with the arguments it was given.
using CommandHandler = std::function<Answer(const QStringList& arguments)>;

// The commands the running instance takes, by their first word.
class CommandTable {
public:
    void add(const QString& command, CommandHandler handler);
    // An unknown command is bad usage.
    Answer answer(const Request& request) const;

private:
    QHash<QString, CommandHandler> m_handlers;
};

} // namespace veltrane::control
