/*
 * Shows an options dialog error in a modal warning box that belongs to `parent`, and returns once
 * the user closes it.
 */
#include "ui/options/OptionsMessages.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace veltrane::ui::options {

void QtOptionsMessages::showError(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, u"Veltrane"_s, message);
}

} // namespace veltrane::ui::options
