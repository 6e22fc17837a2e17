/*
 * Asks for a folder in a modal dialog; cancelling gives an empty string.
 */
#include "ui/common/QtFolderPicker.h"

#include <QFileDialog>

namespace veltrane::ui {

QString QtFolderPicker::pick(const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(nullptr, m_title, initialFolder);
}

} // namespace veltrane::ui
