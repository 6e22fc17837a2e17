#pragma once

#include <QStringList>

class QIODevice;

namespace veltrane::control {

class ControlClient;

// `veltrane COMMAND …` in a terminal or a script. `help` and `--version` are answered here; every
// other command has its words checked (the usage and exit code 2 when they are wrong) and then
// goes to the running instance, whose answer this passes on. Only `add` reads `in`, all of it,
// before it asks the instance. `arguments` start with the command's word; returns the exit code.
int runCommandLine(const QStringList& arguments, const ControlClient& client, QIODevice& in,
                   QIODevice& out, QIODevice& err);

} // namespace veltrane::control
