#pragma once

#include "capture/EditorAccept.h"
#include "ui/editor/EditorRules.h"
#include "ui/transfer/TransferTexts.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTabBar;

namespace veltrane::app {
struct AppState;
}
namespace veltrane::capture {
class EditedSlotTracker;
class SlotTable;
} // namespace veltrane::capture
namespace veltrane::ui::properties {
class PropertiesWindow;
}
namespace veltrane::ui::transfer {
class TransferDialog;
}
namespace veltrane::platform {
class FolderPicker;
struct Platform;
} // namespace veltrane::platform

namespace veltrane::ui {

class BorderlessWindow;
class DragState;
class FocusGroup;
class PictureButton;

namespace editor {

class EditorDialogs;
class SlotNumberLabel;

// What the slot editor works with.
struct EditorServices {
    app::AppState& state;
    capture::SlotTable& slots;
    // The slot shown, kept pointing at its entry as the slots change.
    capture::EditedSlotTracker& edited;
    platform::Platform& platform;
    platform::FolderPicker& folderPicker;
    DragState& drag;
    FocusGroup& focus;
    EditorDialogs& dialogs;
};

// The slot editor: one slot or the clipboard in an edit box, with a text page (layout correction,
// copy, cut, case, save) and a files page (run, copy and cut files, move or copy into a folder,
// delete, properties, rename) above it, and "Accept changes" on both that puts the edit back.
class EditorWindow final : public QWidget {
    Q_OBJECT
public:
    enum class Page { Text = 0, Files = 1 };
    // The command buttons of both pages.
    enum class Command {
        AcceptText,
        Layout,
        CopyText,
        CutText,
        UpperCase,
        LowerCase,
        SaveText,
        AcceptFiles,
        Run,
        CopyFiles,
        CutFiles,
        MoveFiles,
        CopyInto,
        DeleteFiles,
        Properties,
        Rename,
        SaveFiles,
    };
    static constexpr int CommandCount = static_cast<int>(Command::SaveFiles) + 1;

    explicit EditorWindow(EditorServices services);
    ~EditorWindow() override;

    // A right click on slot `n` of the main window; ignored while the save dialog is open.
    void openSlot(int n);
    // "Show clipboard".
    void openClipboard();
    // Applies the interface language to the hints and the page captions, and counts again.
    void setLanguage();
    // Lays the parts out for the window's size.
    void resizeComponent();

    // "Accept changes" of the text page or the files page.
    void acceptChanges(Page page);
    void correctLayout();
    void copyText(bool cut);
    void changeCase(bool upper);
    void saveToFile();
    void run();
    void copyFiles(bool cut);
    // Moves or copies into a folder chosen with the folder picker.
    void transferInto(transfer::Operation mode);
    void deleteFiles();
    void showProperties();
    // Our own window, where the desktop shows no properties of its own.
    void showOwnProperties(const QStringList& paths);
    properties::PropertiesWindow* propertiesWindow() const { return m_properties.get(); }
    void renameFiles();

    // The close button and Esc: the main window gets the focus, the editor hides, unpinned.
    void closeEditor();
    void setPinned(bool pinned);
    bool isPinned() const { return m_pinned; }
    bool isSaving() const { return m_saving; }
    capture::EditedKind editedKind() const { return m_kind; }
    Page currentPage() const;
    QString counterText() const;
    QString slotLabelText() const;

    QPlainTextEdit& editBox() const { return *m_edit; }
    PictureButton& button(Command command) const;
    transfer::TransferDialog& transferDialog() const { return *m_transfer; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void setPage(Page page);
    void onTextChanged();
    void countAfterEdit();
    // The width the box wraps its text at.
    int textWidth() const;
    void updateSlotLabel();
    void hideAcceptButtons();
    void showCommands(bool visible);
    void hideWithTransferDialog();
    void setStaysOnTop(bool onTop);
    // The selection when there is one, else the whole text; line breaks as LF.
    QString sourceText() const;
    // Replaces the selection (selected again afterwards) or the whole text by `map` of it.
    template <typename Map> void transformText(Map map);
    QStringList commandPaths() const;
    // Pauses the focus group while the folder picker runs; empty when cancelled.
    QString pickFolder();
    bool writeTextFile(const QString& path);
    // Press, move and release on the resize grip.
    bool gripEvent(QEvent* event);

    EditorServices m_services;
    BorderlessWindow* m_frame;
    QTabBar* m_tabs = nullptr;
    std::array<QWidget*, 2> m_pages{};
    std::array<PictureButton*, CommandCount> m_buttons{};
    std::array<QLabel*, 2> m_acceptInactive{};
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_counter = nullptr;
    SlotNumberLabel* m_slotLabel = nullptr;
    PictureButton* m_pin = nullptr;
    PictureButton* m_close = nullptr;
    QLabel* m_grip = nullptr;
    transfer::TransferDialog* m_transfer = nullptr;
    std::unique_ptr<properties::PropertiesWindow> m_properties;

    capture::EditedKind m_kind = capture::EditedKind::None;
    // Reads of the clipboard asked for by "Show clipboard"; only the newest is shown.
    quint64 m_clipboardReads = 0;
    bool m_pinned = false;
    bool m_saving = false;
    bool m_counterEnabled = true;
    QString m_saveName;
    QString m_lastFolder;
    QPoint m_gripOffset;
    bool m_resizing = false;
};

} // namespace editor
} // namespace veltrane::ui
