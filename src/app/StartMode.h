#pragma once

#include <QStringList>

namespace veltrane::app {

// What one run of the program file does, chosen by its first argument.
enum class StartMode {
    Normal,         // the clipboard manager, one per user
    MainWindowOnly, // the main window alone, beside any other instance
    CopyHelper,     // moves, copies or deletes a handed-over list of files
    Renamer,        // renames a handed-over list of files
    Reboot,         // starts a fresh instance once the running one has ended
    Update,         // swaps a downloaded version in and starts it
    Command,        // a command of the command line: asks the running instance, or says how
                    // to call the program
};

// `arguments` are the program's arguments without the program name. Start and command words match
// exactly, letter case included; anything else is a normal start.
StartMode startModeFor(const QStringList& arguments);

} // namespace veltrane::app
