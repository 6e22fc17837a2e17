/*
 * Carries a filled-in options form into the session's settings, the autostart entry, the history
 * worker and the option file. The steps share the session's state and run in a fixed order, with
 * no rollback: a step that refuses its input ends the run with a reason. The folder comes last,
 * because the option file written there has to hold what the earlier steps set. A move is only
 * reported to the caller, who then calls relocate().
 */
#include "ui/options/OptionsCommit.h"

#include "app/Session.h"
#include "history/HistoryWorker.h"
#include "platform/AutostartEntry.h"
#include "ui/common/Translation.h"

namespace veltrane::ui::options {

OptionsCommit::OptionsCommit(app::Session& session, platform::AutostartEntry& autostart,
                             history::HistoryWorker* history)
    : m_session(session), m_autostart(autostart), m_history(history)
{}

CommitOutcome OptionsCommit::apply(const OptionsForm& form)
{
    applyLanguage(form);
    applyDisplay(form);
    applyAutostart(form);
    if (!applyHistory(form))
        return {CommitStop::BadLimit, std::nullopt, {}};
    applyCapture(form);
    return applyFolder(form);
}

void OptionsCommit::applyLanguage(const OptionsForm& form)
{
    // No other step has written this form's values yet, so the save below carries none of them but
    // the language.
    m_session.state().settings.language = form.language;
    useLanguage(form.language);
    m_session.saveOptions();
}

void OptionsCommit::applyDisplay(const OptionsForm& form)
{
    app::Settings& settings = m_session.state().settings;
    settings.setValue(app::Option::PopupOnChange, form.isOn(OptionSwitch::PopupOnChange));
    settings.setValue(app::Option::AlphaOnlyWhenInactive,
                      form.isOn(OptionSwitch::AlphaOnlyWhenInactive));
    settings.setValue(app::Option::AlphaValue, alphaValueFor(form.trackPosition));
    settings.setValue(app::Option::ShowHints, form.isOn(OptionSwitch::ShowHints));
    settings.setValue(app::Option::AutoUpdate, form.isOn(OptionSwitch::AutoUpdate));
}

void OptionsCommit::applyAutostart(const OptionsForm& form)
{
    app::AppState& state = m_session.state();
    if (form.isOn(OptionSwitch::Autostart))
        m_autostart.write(state.program.file);
    else
        m_autostart.remove();
    // What is there now, also when the change failed.
    state.settings.autostart = m_autostart.programPath().has_value();
}

bool OptionsCommit::applyHistory(const OptionsForm& form)
{
    app::Settings& settings = m_session.state().settings;
    // Set before the limit is parsed, so it stays applied when this returns false.
    settings.setValue(app::Option::SaveHistory, form.isOn(OptionSwitch::SaveHistory));
    const std::optional<int> limit = parseHistoryLimit(form.limitText);
    if (!limit)
        return false;
    settings.setValue(app::Option::HistoryLimit, *limit);
    if (m_history)
        m_history->setHistoryLimit(*limit);
    return true;
}

void OptionsCommit::applyCapture(const OptionsForm& form)
{
    app::Settings& settings = m_session.state().settings;
    settings.setValue(app::Option::MoveToEndWhenUsed, form.isOn(OptionSwitch::MoveToEndWhenUsed));
    settings.setValue(app::Option::CaptureDelay, form.isOn(OptionSwitch::CaptureDelay));
}

CommitOutcome OptionsCommit::applyFolder(const OptionsForm& form)
{
    const std::optional<app::DataFolderChoice> chosen = chosenFolder(form);
    if (!chosen)
        return {CommitStop::BadFolderPath, std::nullopt, form.pathText};
    // A folder that cannot hold the state, or not safely, would leave the next start looking
    // elsewhere.
    if (!app::createPrivateFolder(chosen->folder) || !app::isWritableFolder(chosen->folder) ||
        !app::isSafeDataFolder(chosen->folder))
        return {CommitStop::UnusableFolder, std::nullopt, chosen->folder};

    app::AppState& state = m_session.state();
    // Compared while state.data still names the folder in use; after a move it keeps doing so
    // until relocate().
    const bool moved = isMove(state.data.folder, chosen->folder);
    m_session.recordDataFolder(*chosen);
    state.settings.dataFolder = chosen->folder;
    state.settings.dataFolderMode = chosen->mode;
    // Relies on the hotkey options being consecutive: i = 2 gives Hotkey1 + 2, the option for the
    // third hotkey.
    for (int i = 0; i < app::HotkeyCount; ++i)
        state.settings.setValue(
            static_cast<app::Option>(static_cast<int>(app::Option::Hotkey1) + i),
            form.hotkeys[static_cast<std::size_t>(i)]);
    // The file's place is derived from the settings, so the new folder has to be stored in them
    // first.
    app::saveOptionFile(optionFileOf(state.settings), state.settings);
    if (moved)
        return {CommitStop::Done, chosen, {}};
    // The same folder, perhaps written another way or under another mode.
    state.data = *chosen;
    return {CommitStop::Done, std::nullopt, {}};
}

void OptionsCommit::relocate(const app::DataFolderChoice& chosen)
{
    // The callback captures `this`, so this object has to live until the session has run it.
    m_session.relocateTo(chosen, [this] {
        if (m_history)
            m_history->close();
    });
}

} // namespace veltrane::ui::options
