#pragma once

#include "app/AppState.h"

#include <functional>

namespace veltrane::platform {
struct Platform;
}

namespace veltrane::app {

// The start-up and shut-down of the clipboard manager, apart from its windows: finding the data
// folder, the log-on entry, the options.
class Session {
public:
    Session(platform::Platform& platform, StartMode mode, const QString& programFile);

    // A normal start removes what an update left behind and takes the single-instance lock;
    // false when another instance runs. Other modes always go on. Needs no window system.
    bool claimInstance();

    // Resolves the data folder, keeps the log-on entry in step and loads the options.
    void start();
    // Writes the options file with the current language and window places.
    bool saveOptions() const;

    // "<app data>/Quorrin Programs/Veltrane", the data folder of mode 1.
    QString defaultDataFolder() const;
    // Records a new data-folder choice in the folder-choice file, for the next start.
    bool recordDataFolder(const DataFolderChoice& choice) const;

    // Moves the state into the folder just chosen (already recorded for the next start), then
    // hands over to a fresh instance: starts the program with "reboot" and ends the event loop.
    // `closeHistory` closes the history database once its pending writes are done; the options
    // written at exit then land in the new folder.
    void relocateTo(const DataFolderChoice& chosen, const std::function<void()>& closeHistory);

    // The interface language the running instance saved, for a helper process that shows
    // windows of its own: line 1 of the options file read as the main program reads it, Russian
    // without a readable file.
    Language savedLanguage() const;

    AppState& state() { return m_state; }
    const AppState& state() const { return m_state; }

private:
    void loadOptions(bool firstStart);
    // Removes the temporary files that a kill in the middle of writing the options, the option
    // file, the format table or the folder-choice file left behind. Only the one normal
    // instance writes them, and it has not started writing yet.
    void removeUnfinishedWrites(const DataFolderLocator& locator) const;
    DataFolderLocator locator() const;

    platform::Platform& m_platform;
    AppState m_state;
};

} // namespace veltrane::app
