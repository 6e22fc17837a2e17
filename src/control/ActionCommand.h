#pragma once

#include "control/CommandTable.h"
#include "control/ControlClient.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

namespace veltrane::control {

// `action NAME` runs one of the six hotkey actions in the running instance, so that a desktop's
// own key binding can stand in for a global hotkey.
inline const QString ActionCommandWord = QStringLiteral("action");

// The hotkey id of the one action `arguments` name; nothing for no name, an unknown one, or more
// than one.
std::optional<int> actionHotkeyId(const QStringList& arguments);
// How to call the command, and the names it takes, one a line.
QString actionUsage();
// Answers `action NAME` by running hotkey NAME's action through `runHotkeyAction`.
CommandHandler actionCommand(std::function<void(int hotkeyId)> runHotkeyAction);

// `veltrane action NAME` on the command line: the usage, without asking the instance, when NAME
// is not an action's name; else what the instance answers. Returns the exit code.
int runActionClient(const QStringList& arguments, const ControlClient& client, QIODevice& out,
                    QIODevice& err);

} // namespace veltrane::control
