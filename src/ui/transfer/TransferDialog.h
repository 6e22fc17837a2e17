#pragma once

#include "ui/transfer/TransferTexts.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace veltrane::app {
struct AppState;
}
namespace veltrane::platform {
class Desktop;
class FolderPicker;
class ProgramLauncher;
} // namespace veltrane::platform
namespace veltrane::ui {
class BorderlessWindow;
class CloseButton;
class DragState;
} // namespace veltrane::ui

namespace veltrane::ui::transfer {

class FaceGlowButton;

// The small window that shows the files a move, copy or delete will act on and, for move and
// copy, the folder they go to. The slot editor fills and opens it. Its execute button touches no
// file: it hands the list to a copy helper process and hides the window.
class TransferDialog final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize Size{431, 240};

    // Dragged, the dialog snaps to the edges of `desktop`'s work area.
    TransferDialog(app::AppState& state, ui::DragState& drag, platform::ProgramLauncher& launcher,
                   platform::FolderPicker& picker, const platform::Desktop& desktop,
                   QWidget* parent = nullptr);
    ~TransferDialog() override;

    // One path per line.
    void setFiles(const QStringList& paths);
    void clearFiles();
    // Delete has no folder, so its field is hidden.
    void setFolderFieldVisible(bool visible);
    // The texts follow at the next setLabels().
    void setMode(Operation mode);
    Operation mode() const { return m_mode; }
    // The headings and the execute caption of the mode in the language in use, then the folder
    // field from the shared destination folder.
    void setLabels();
    // Centres the dialog on the editor's frame, shows it and gives it the focus.
    void showCentredOn(const QRect& editorFrame);
    // Taken off while a folder picker runs, so that the picker shows above the dialog.
    void setStaysOnTop(bool onTop);
    bool staysOnTop() const;
    // The execute button: the list goes to a new list file and a copy helper is started on it,
    // then the dialog hides. A list that cannot be written is reported and the dialog stays.
    void execute();

    QLabel& listHeading() const { return *m_listHeading; }
    QPlainTextEdit& fileList() const { return *m_list; }
    QLabel& folderHeading() const { return *m_folderHeading; }
    QLineEdit& folderField() const { return *m_folderField; }
    FaceGlowButton& executeButton() const { return *m_execute; }
    FaceGlowButton& menuButton() const { return *m_menuButton; }
    ui::CloseButton& closeButton() const { return *m_close; }
    QMenu& modeMenu() const { return *m_menu; }

Q_SIGNALS:
    // The close button or Escape: the slot editor takes the focus back.
    void editorFocusRequested();
    // True just before the folder heading's picker opens, false once it has closed: meanwhile
    // the main window does not hide itself and the editor does not stay on top.
    void pickerRunning(bool running);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void applyLabels(const TransferLabels& labels);
    void chooseMode(Operation mode);
    void pickFolder();
    void closeToEditor();
    void updateScrollBar();
    void setFolderHeadingHovered(bool hovered);

    app::AppState& m_state;
    platform::ProgramLauncher& m_launcher;
    platform::FolderPicker& m_picker;
    ui::BorderlessWindow* m_frame = nullptr;
    QLabel* m_listHeading = nullptr;
    QPlainTextEdit* m_list = nullptr;
    QLabel* m_folderHeading = nullptr;
    QLineEdit* m_folderField = nullptr;
    FaceGlowButton* m_execute = nullptr;
    FaceGlowButton* m_menuButton = nullptr;
    ui::CloseButton* m_close = nullptr;
    QMenu* m_menu = nullptr;
    Operation m_mode = Operation::Move;
    // Where the heading's picker opens next: the folder last chosen in it.
    QString m_lastPicked;
};

} // namespace veltrane::ui::transfer
