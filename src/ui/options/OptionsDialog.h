#pragma once

#include "ui/options/OptionsCommit.h"
#include "ui/options/OptionsForm.h"

#include <QSize>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QStackedLayout;
class QTabWidget;

namespace veltrane::app {
class Session;
}
namespace veltrane::history {
class HistoryWorker;
}
namespace veltrane::platform {
class FolderPicker;
class GlobalHotkeys;
struct Platform;
} // namespace veltrane::platform

namespace veltrane::ui {

class BorderlessWindow;
class DragState;
class GlowButton;

namespace options {

class HotkeyEdit;
class OptionsMessages;

// What the options dialog works with.
struct OptionsServices {
    app::Session& session;
    // The log-on entry and the desktop.
    platform::Platform& platform;
    // The six global hotkeys live here, registered by the dialog for the life of the program.
    platform::GlobalHotkeys& hotkeys;
    // Null where no history runs.
    history::HistoryWorker* history;
    platform::FolderPicker& folderPicker;
    DragState& drag;
    OptionsMessages& messages;
};

// The options dialog: the settings on two pages, "Main" and "Global hotkeys", applied by OK. It
// exists for the life of the program, hidden or shown, and keeps the six global hotkeys
// registered with the saved keys. Keys the program grabs itself are let go while it is the
// active window, so that the hotkey boxes receive every combination, and follow the boxes'
// unsaved keys while it is open behind another window. Where the desktop binds the keys, the
// page shows beside each box the keys the desktop reports; where no program may have global
// hotkeys, it shows the commands to bind in the desktop's own settings instead of the boxes.
class OptionsDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize Size{440, 409};

    // Fills the controls from the settings and registers the hotkeys.
    explicit OptionsDialog(OptionsServices services);
    ~OptionsDialog() override;

    // The tray menu's "Options...": filled again from the settings, in the current language, and
    // brought up.
    void open();
    // OK: applies the form in order; bad input stops it with a message and the dialog stays open.
    // Moving to another data folder restarts the program there.
    void accept();
    // Cancel, or Esc: closes without applying.
    void cancel();
    // Default: the page shown goes back to the values when absent; nothing is applied.
    void resetShownPage();
    // Captions in the current language.
    void setLanguage();

    // Registers the hotkeys with the boxes' keys and colours each label by the outcome.
    void registerHotKeys();
    void unRegisterHotKeys();

    const OptionsForm& form() const { return m_form; }
    OptionsPage currentPage() const;
    void showPage(OptionsPage page);

    QTabWidget& pages() const { return *m_tabs; }
    QCheckBox& checkBox(OptionSwitch which) const;
    QLabel& checkBoxCaption(OptionSwitch which) const;
    QComboBox& languageList() const { return *m_languageList; }
    QSlider& trackBar() const { return *m_trackBar; }
    QLineEdit& limitBox() const { return *m_limit; }
    QComboBox& folderList() const { return *m_folderList; }
    QLineEdit& pathBox() const { return *m_path; }
    // Hotkey boxes and labels 1 to 6.
    HotkeyEdit& hotkeyBox(int number) const;
    QLabel& hotkeyLabel(int number) const;
    QLabel& redNote() const { return *m_redNote; }
    // The keys the desktop reports under box 1 to 6, and the note about them.
    QLabel& triggerLabel(int number) const;
    QLabel& desktopNote() const { return *m_desktopNote; }
    QLabel& clipboardNote() const { return *m_clipboardNote; }
    // Whether the page shows the commands rather than the boxes.
    bool showsCommands() const;
    QLabel& commandsNote() const { return *m_commandsNote; }
    // The action and the command of hotkey 1 to 6.
    QLabel& commandName(int number) const;
    QLabel& commandLabel(int number) const;
    GlowButton& okButton() const { return *m_ok; }
    GlowButton& cancelButton() const { return *m_cancel; }
    GlowButton& defaultButton() const { return *m_default; }

Q_SIGNALS:
    // OK set the interface language: the other windows apply it.
    void languageApplied();
    // OK set the display switches, the opacity, the hints and the log-on entry.
    void settingsApplied();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMainPage(QWidget* page);
    void buildHotkeysPage(QWidget* page);
    void buildKeysPanel(QWidget* panel);
    void buildCommandsPanel(QWidget* panel);
    void buildButtons();
    QLabel* addLabel(QWidget* parent, const QPoint& place);
    // Shows the form in the controls.
    void render();
    void renderFolder();
    void placeSwitches();
    void placeBesideCaptions();
    // Shows the boxes or the commands, as the hotkeys reach the program now, with the keys the
    // desktop reports.
    void renderHotkeysPage();
    void placeHotkeyLabels(bool desktopRows);
    void placeNotes(bool desktopRows);
    void placeCommands();
    void chooseFolderItem(int index);
    // The dialog's own opacity, where the desktop lets it be set.
    void setOpacity(qreal opacity);
    void previewOpacity(int trackPosition);
    // Hides and runs what every closing does: page 1, the hotkeys from the option file.
    void closeDialog();
    FolderPlaces folderPlaces() const;
    HotkeyCodes boxCodes() const;

    OptionsServices m_services;
    BorderlessWindow* m_frame;
    OptionsCommit m_commit;
    OptionsForm m_form;

    QTabWidget* m_tabs = nullptr;
    QLabel* m_languageLabel = nullptr;
    QComboBox* m_languageList = nullptr;
    std::array<QCheckBox*, SwitchCount> m_checkBoxes{};
    std::array<QLabel*, SwitchCount> m_captions{};
    QLabel* m_trackLabel = nullptr;
    QSlider* m_trackBar = nullptr;
    QLineEdit* m_limit = nullptr;
    QLabel* m_limitNote = nullptr;
    QLabel* m_folderLabel = nullptr;
    QComboBox* m_folderList = nullptr;
    QLineEdit* m_path = nullptr;
    std::array<HotkeyEdit*, app::HotkeyCount> m_hotkeyBoxes{};
    std::array<QLabel*, app::HotkeyCount> m_hotkeyLabels{};
    QLabel* m_redNote = nullptr;
    QStackedLayout* m_hotkeyPanels = nullptr;
    QWidget* m_keysPanel = nullptr;
    QWidget* m_commandsPanel = nullptr;
    std::array<QLabel*, app::HotkeyCount> m_triggerLabels{};
    QLabel* m_desktopNote = nullptr;
    QLabel* m_clipboardNote = nullptr;
    QLabel* m_commandsNote = nullptr;
    std::array<QLabel*, app::HotkeyCount> m_commandNames{};
    std::array<QLabel*, app::HotkeyCount> m_commandLabels{};
    GlowButton* m_ok = nullptr;
    GlowButton* m_cancel = nullptr;
    GlowButton* m_default = nullptr;
};

} // namespace options
} // namespace veltrane::ui
