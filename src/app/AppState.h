#pragma once

#include "app/DataFolder.h"
#include "app/Settings.h"
#include "app/StartMode.h"
#include "app/WindowPlacement.h"

#include <QString>

namespace veltrane::app {

// The program file that is running and its folder.
struct ProgramPaths {
    QString file;
    QString folder;

    static ProgramPaths of(const QString& programFile);
};

// The state shared by the parts of the running program. One object, owned by the process entry
// and handed by reference to whoever needs it.
struct AppState {
    StartMode mode = StartMode::Normal;
    ProgramPaths program;
    DataFolderChoice data;
    Settings settings;
    WindowPlacement placement;

    // Clipboard changes are not captured while set.
    bool trackingPaused = false;
    // The history database was closed for a restart; leave it alone at exit.
    bool databaseReleased = false;
    // The history database could not be opened at start: nothing is recorded in it for the rest
    // of the run, while the user's SaveHistory choice is kept as it is saved.
    bool historyUnavailable = false;
    // The folder that files are moved or copied into; shared by the slot editor and the
    // move/copy/delete dialog, never stored.
    QString destinationFolder;
    // The update server names a version other than the running one.
    bool newVersionAvailable = false;

    QString dataFile(const QString& name) const { return data.folder + u'/' + name; }
    // Captures go into the history.
    bool recordsHistory() const
    {
        return settings.isOn(Option::SaveHistory) && !historyUnavailable;
    }
};

} // namespace veltrane::app
