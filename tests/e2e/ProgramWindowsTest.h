#pragma once

#include "harness/E2eTest.h"

#include <QPoint>
#include <QRect>

namespace veltrane::e2e {

// Where trayer, started by the test desktop, shows the program's tray icon.
inline const QPoint TrayIcon{1908, 16};
inline const QString MainTitle = QStringLiteral("^Veltrane v1.8$");
inline const QString EditorTitle = QStringLiteral("^Veltrane editor$");
inline const QString TransferTitle = QStringLiteral("^Veltrane files$");
inline const QString FolderPickerTitle = QStringLiteral("^(Choose a folder|Выберите папку)$");
inline const QString BrowserTitle = QStringLiteral("^(History|История) - Veltrane v1.8$");
inline const QString OptionsTitle = QStringLiteral("^Настройки - Veltrane v1.8$");
inline const QString PopupTitle = QStringLiteral("^Veltrane popup$");
// The renamer's title in the language a fresh data folder gives (Russian).
inline const QString RenamerTitle = QStringLiteral("по шаблону - Veltrane$");

// The command buttons of the editor's pages, from the window's top left corner.
inline constexpr QPoint AcceptButton{28, 27};
inline constexpr QPoint CutFilesButton{94, 27};
inline constexpr QPoint MoveFilesButton{116, 27};
inline constexpr QPoint RenameFilesButton{204, 27};
// The renamer's Rename button, from its window's top left corner.
inline constexpr QPoint RenameButton{541 + 60, 451 + 10};
// The first entry button of the history browser, from its top left corner.
inline constexpr QPoint FirstHistoryEntry{200, 63};
// Places in the options dialog (Russian captions), from its top left corner.
inline constexpr QPoint OptionsOkButton{51, 390};

// Tests that work the program's windows as the user does: a running instance, its main window
// brought up from the tray icon and its slots clicked, while xclip plays the other program.
class ProgramWindowsTest : public E2eTest {
protected:
    // Starts the program and waits until it is up, its icon in the tray.
    void startProgram();
    // Waits until the tray shows the icon of a running instance.
    void waitForTrayIcon() const;

    // The record file of slot `n` in `folder` (the default data folder when empty).
    QByteArray slotRecord(int n, const QString& folder = {}) const;
    // The texts of the history's rows in `folder` (the default data folder when empty), oldest
    // first.
    QStringList historyTexts(const QString& folder = {}) const;
    std::optional<QRect> mainWindow() const { return tools().windowGeometry(MainTitle); }
    bool mainWindowShown() const { return mainWindow().has_value(); }
    bool popupShown() const { return tools().windowGeometry(PopupTitle).has_value(); }
    // Clicks the tray icon and waits for the main window.
    void showFromTray();
    // The visible windows of the program's class: the tray icon, open windows and menus.
    qsizetype visibleProgramWindows() const { return visibleProgramWindowIds().size(); }
    QStringList visibleProgramWindowIds() const
    {
        return tools().searchWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                      QStringLiteral("veltrane")});
    }
    // Opens the tray icon's menu and chooses its `n`th item (1 = "Start at login", 2 = the language
    // menu, 3 = "Options...", 4 = "History", 5 = "About"; greyed items do not count) with the keys.
    void chooseFromTrayMenu(int n);
    // Clicks slot `n` of the visible main window with `button`.
    void clickSlot(int n, int button);
    bool clipboardIs(const QByteArray& text,
                     const QString& type = QStringLiteral("UTF8_STRING")) const
    {
        return tools().clipboard(type).out == text;
    }
    // Offers files on the clipboard as a file manager does (text/uri-list) and waits until they
    // are the newest slot.
    void copyFiles(const QStringList& paths);

    // Writes a file below the sandbox root, making its folders; returns its path.
    QString makeFile(const QString& relative, const QByteArray& content);

    // Right click on slot `n` from the tray: the slot editor.
    void openSlotInEditor(int n);
    void clickEditor(QPoint place);
    // Types `path` into the open folder picker and confirms it.
    void pickFolder(const QString& path);
    // Moves the files of the editor's files page into `folder`: the folder picker, then the
    // move dialog, where `subfolder` is added to the folder picked.
    void moveFilesInto(const QString& folder, const QString& subfolder);

    // "History" from the tray menu: the history browser.
    void openHistory();
    void clickBrowser(QPoint place, int button = 1);
    // Types `text` into the browser's search box and gives the search time to run.
    void searchHistory(const QString& text);

    // "Options..." from the tray menu: the options dialog.
    void openOptions();
    void clickOptions(QPoint place);
    // "In another folder..." in the options dialog, the folder picked, then OK.
    void chooseDataFolder(const QString& folder);

    ProgramProcess* m_instance = nullptr;
    QRect m_window;
    QRect m_editor;
    QRect m_browser;
    QRect m_dialog;
};

} // namespace veltrane::e2e
