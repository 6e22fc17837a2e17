#pragma once

#include "control/Answer.h"
#include "control/Request.h"

#include <QHash>

#include <functional>

namespace veltrane::control {

// Carries out one command with the arguments it was given.
using CommandHandler = std::function<Answer(const QStringList& arguments)>;
// Carries out a command that reads the client's standard input, once all of it has come.
using InputCommandHandler =
    std::function<Answer(const QStringList& arguments, const QByteArray& input)>;

// The commands the running instance takes, by their first word.
class CommandTable {
public:
    void add(const QString& command, CommandHandler handler);
    void addReadingInput(const QString& command, InputCommandHandler handler);

    // Whether the client sends its standard input after the request.
    bool readsInput(const QString& command) const;
    // An unknown command is bad usage.
    Answer answer(const Request& request, const QByteArray& input = {}) const;

private:
    struct Command {
        InputCommandHandler handler;
        bool readsInput = false;
    };
    QHash<QString, Command> m_commands;
};

} // namespace veltrane::control
