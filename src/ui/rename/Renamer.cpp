/*
 * Runs the renamer as its own process: the hand-over list is taken first, a read error is shown in
 * a message box, and the window opens either way with whatever paths were obtained. Control then
 * stays in the event loop until the application quits.
 */
#include "ui/rename/Renamer.h"

#include "platform/Platform.h"
#include "rename/RenameListFile.h"
#include "ui/common/DragState.h"
#include "ui/rename/RenameTexts.h"
#include "ui/rename/RenameWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace veltrane::ui::renamer {

int runRenamer(const QStringList& arguments, platform::Platform& platform)
{
    const rename::RenameListRead list = rename::takeRenameList(arguments);
    if (!list.error.isEmpty())
        QMessageBox::critical(nullptr, u"Veltrane"_s, texts::ListUnreadable.text() + list.error);

    ui::DragState drag;
    // The message callback holds a reference to this pointer, so it sees null while the window is
    // being built and the window afterwards.
    RenameWindow* shown = nullptr;
    RenameWindowServices services{
        drag,
        *platform.desktop,
        platform.clipboard.get(),
        [&shown](const QString& message) { QMessageBox::critical(shown, u"Veltrane"_s, message); },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        QDir::tempPath(),
        static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()),
    };
    RenameWindow window(std::move(services), list.paths);
    shown = &window;
    window.show();
    return QApplication::exec();
}

} // namespace veltrane::ui::renamer
