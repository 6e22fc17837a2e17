/*
 * Puts the editor's questions to the user in modal Qt dialogs, each call returning once its dialog
 * is closed.
 */
#include "ui/editor/EditorDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace veltrane::ui::editor {

std::optional<EditorDialogs::SaveChoice>
QtEditorDialogs::askSaveFile(QWidget* parent, const QString& title, const QString& suggestedName)
{
    const QString filters = SaveFilters.toString();
    QString selected;
    // The name may still change by its extension, so replacing is asked about afterwards.
    const QString name = QFileDialog::getSaveFileName(parent, title, suggestedName, filters,
                                                      &selected, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    // The dialog reports the chosen filter as text. The text filter opens the list, so a match at
    // its start means text files; an empty report counts as text files too.
    const bool textFiles = selected.isEmpty() || filters.startsWith(selected);
    return SaveChoice{name, textFiles ? SaveFilter::TextFiles : SaveFilter::AllFiles};
}

bool QtEditorDialogs::confirmReplace(QWidget* parent, const QString& question)
{
    // Closing the box without choosing counts as a refusal.
    return QMessageBox::question(parent, u"Veltrane"_s, question) == QMessageBox::Yes;
}

void QtEditorDialogs::showError(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, u"Veltrane"_s, message);
}

} // namespace veltrane::ui::editor
