#pragma once

#include "rename/NumberFields.h"
#include "rename/RenameListModel.h"
#include "rename/RenameRun.h"
#include "rename/RenameSettings.h"
#include "rename/RenamerState.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace veltrane::platform {
class Clipboard;
class Desktop;
} // namespace veltrane::platform

namespace veltrane::ui {
class BorderlessWindow;
class CloseButton;
class DragState;
} // namespace veltrane::ui

namespace veltrane::ui::renamer {

// What the renamer window needs from around it. The message and the browser go through
// functions so that tests answer them without a human.
struct RenameWindowServices {
    ui::DragState& drag;
    const platform::Desktop& desktop;
    // Where the renamed files go when the copy box is on; none leaves the clipboard alone.
    platform::Clipboard* clipboard = nullptr;
    // Shows an error message and returns once it is dismissed.
    std::function<void(const QString& message)> showError;
    // Opens a page with the user's browser.
    std::function<bool(const QUrl& url)> openUrl;
    // Where preview pages are written.
    QString previewFolder;
    // Seeds the random texts of the template.
    quint32 seed = 0;
};

// The batch renamer window: the settings of the template and the text transformations, the old
// and new names side by side, the checks, the rename a file at a time with its progress, the
// undo and the preview. Files can be dropped onto it while the settings can be edited. Closing
// it (or a rename with the close box on) closes the window; the process ends with it.
class RenameWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize Size{670, 515};

    // `paths` is the hand-over list: paths that name nothing are left out.
    RenameWindow(RenameWindowServices services, const QStringList& paths);
    ~RenameWindow() override;

    rename::RenamerState state() const { return m_state; }
    const rename::RenameListModel& files() const { return m_model; }
    const rename::RenameSettings& settings() const { return m_settings; }

    // Runs the checks and, when they pass, starts the rename.
    void rename();
    // Starts giving the renamed files their old names back.
    void undo();
    // Writes the preview page and opens it; the page's path, or empty when it could not be made.
    QString preview();
    // Appends paths as if they were dropped onto the window.
    void dropPaths(const QStringList& paths);

    // The controls, for tests.
    QCheckBox* useTemplateBox() const { return m_useTemplate; }
    QLineEdit* templateField() const { return m_template; }
    QPushButton* insertButton() const { return m_insert; }
    QMenu* insertMenu() const { return m_insertMenu; }
    QRadioButton* hexadecimalButton() const { return m_hexadecimal; }
    QSpinBox* startField() const { return m_start; }
    QLabel* startPreviewLabel() const { return m_startPreview; }
    QSpinBox* digitsField() const { return m_digits; }
    QCheckBox* deleteCharactersBox() const { return m_deleteCharacters; }
    QSpinBox* deleteFromField() const { return m_deleteFrom; }
    QSpinBox* deleteCountField() const { return m_deleteCount; }
    QCheckBox* replaceTextBox() const { return m_replaceText; }
    QLineEdit* findField() const { return m_find; }
    QLineEdit* replacementField() const { return m_replacement; }
    QCheckBox* caseSensitiveBox() const { return m_caseSensitive; }
    QComboBox* priorityList() const { return m_priority; }
    QComboBox* nameCaseList() const { return m_nameCase; }
    QComboBox* extCaseList() const { return m_extCase; }
    QLineEdit* forbiddenField() const { return m_forbidden; }
    QTableView* grid() const { return m_grid; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* renameButton() const { return m_renameButton; }
    QProgressBar* progressBar() const { return m_progress; }
    QCheckBox* copyToClipboardBox() const { return m_copyToClipboard; }
    QCheckBox* closeAfterRenameBox() const { return m_closeAfterRename; }
    ui::CloseButton* closeButton() const { return m_close; }

Q_SIGNALS:
    // A rename or an undo has run to its end or stopped at a file.
    void runEnded();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The texts follow the language in use.
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void applyTexts();
    void placeAfterCaptions();
    void applyControls();
    void setState(rename::RenamerState state);
    void recompute();
    void refreshStartPreview();
    void numberChanged(rename::NumberField field, QSpinBox* box);
    void chooseTag(QStringView tag);
    void renameStep();
    void undoStep();
    void renameEnded();
    void stopRun();

    RenameWindowServices m_services;
    ui::BorderlessWindow* m_frame;
    ui::CloseButton* m_close = nullptr;
    rename::RenameListModel m_model;
    rename::RenameSettings m_settings;
    QRandomGenerator m_random;
    rename::RenamerState m_state = rename::RenamerState::Editing;
    std::unique_ptr<rename::RenameRun> m_run;

    QGroupBox* m_templateGroup = nullptr;
    QCheckBox* m_useTemplate = nullptr;
    QLabel* m_templateLabel = nullptr;
    QLineEdit* m_template = nullptr;
    QLabel* m_insertLabel = nullptr;
    QPushButton* m_insert = nullptr;
    QMenu* m_insertMenu = nullptr;
    QRadioButton* m_decimal = nullptr;
    QRadioButton* m_hexadecimal = nullptr;
    QLabel* m_startLabel = nullptr;
    QSpinBox* m_start = nullptr;
    QLabel* m_startPreview = nullptr;
    QLabel* m_digitsLabel = nullptr;
    QSpinBox* m_digits = nullptr;
    QCheckBox* m_deleteCharacters = nullptr;
    QLabel* m_deleteFromLabel = nullptr;
    QSpinBox* m_deleteFrom = nullptr;
    QLabel* m_deleteCountLabel = nullptr;
    QSpinBox* m_deleteCount = nullptr;
    QGroupBox* m_replaceGroup = nullptr;
    QCheckBox* m_replaceText = nullptr;
    QLabel* m_findLabel = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_replacementLabel = nullptr;
    QLineEdit* m_replacement = nullptr;
    QCheckBox* m_caseSensitive = nullptr;
    QGroupBox* m_priorityGroup = nullptr;
    QComboBox* m_priority = nullptr;
    QLabel* m_nameCaseLabel = nullptr;
    QComboBox* m_nameCase = nullptr;
    QLabel* m_extCaseLabel = nullptr;
    QComboBox* m_extCase = nullptr;
    QLabel* m_forbiddenLabel = nullptr;
    QLineEdit* m_forbidden = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_renameButton = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_copyToClipboard = nullptr;
    QCheckBox* m_closeAfterRename = nullptr;
};

} // namespace veltrane::ui::renamer
