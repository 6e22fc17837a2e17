#pragma once

#include "app/DataFolder.h"
#include "ui/options/OptionsForm.h"

#include <optional>

namespace veltrane::app {
class Session;
}
namespace veltrane::history {
class HistoryWorker;
}
namespace veltrane::platform {
class AutostartEntry;
}

namespace veltrane::ui::options {

// Where OK stopped.
enum class CommitStop {
    // Everything is applied and saved.
    Done,
    // The limit box holds no whole number; the language, the display switches, the log-on entry
    // and the history switch are applied.
    BadLimit,
    // The chosen path is empty or relative; everything before the folder is applied.
    BadFolderPath,
    // The chosen folder cannot be created or written; everything before the folder is applied.
    UnusableFolder,
};

struct CommitOutcome {
    CommitStop stop = CommitStop::Done;
    // The folder the state is to move into, when OK chose another one.
    std::optional<app::DataFolderChoice> moveTo;
    // The folder that was refused.
    QString folder;
};

// What the options dialog's OK does to the running program, step by step in its fixed order; a
// step that finds bad input stops the sequence and leaves the earlier steps applied.
class OptionsCommit {
public:
    // `history` is null where no history runs.
    OptionsCommit(app::Session& session, platform::AutostartEntry& autostart,
                  history::HistoryWorker* history);

    // Applies the form: the language (saving the options file into the data folder as it still
    // is), the display switches, the log-on entry, the history, the capture switches, then the
    // folder choice, recorded for the next start, and every option written into the option file
    // of the chosen folder.
    CommitOutcome apply(const OptionsForm& form);

    // Moves the state into the chosen folder and restarts the program there; the history closes
    // once its pending writes are done.
    void relocate(const app::DataFolderChoice& chosen);

private:
    void applyLanguage(const OptionsForm& form);
    void applyDisplay(const OptionsForm& form);
    void applyAutostart(const OptionsForm& form);
    bool applyHistory(const OptionsForm& form);
    void applyCapture(const OptionsForm& form);
    CommitOutcome applyFolder(const OptionsForm& form);

    app::Session& m_session;
    platform::AutostartEntry& m_autostart;
    history::HistoryWorker* m_history;
};

} // namespace veltrane::ui::options
