/*
 * Builds the strings the hotkeys page shows where the desktop, not the program, binds keys: a line
 * for its trigger and a command.
 */
#include "ui/options/DesktopHotkeys.h"

#include "app/ActionNames.h"
#include "ui/options/OptionsTexts.h"

using namespace Qt::StringLiterals;

namespace veltrane::ui::options {

QString desktopTriggerText(const QString& description)
{
    return description.isEmpty() ? NoDesktopTrigger.text() : DesktopTrigger.text().arg(description);
}

QString actionCommand(int hotkeyId)
{
    return u"veltrane action "_s + app::actionNameOf(hotkeyId);
}

} // namespace veltrane::ui::options
