/*
 * Holds the transfer dialog's calculations and the step that starts the copy helper, apart from
 * any widget. The list's paragraphs are turned into lines, written to a file, and that file's path
 * is passed on the helper's command line.
 */
#include "ui/transfer/TransferRules.h"

#include "app/AppState.h"
#include "platform/ProgramLauncher.h"
#include "ui/common/TextRows.h"

#include <QTextOption>

using namespace Qt::StringLiterals;

namespace veltrane::ui::transfer {

QPoint centredOn(const QRect& frame, const QSize& size)
{
    // For a 431x240 window on an 800x600 frame at (100, 50), x is 100 + 400 - 215 = 285 and y is
    // 50 + 300 - 120 = 230.
    return {frame.x() + frame.width() / 2 - size.width() / 2,
            frame.y() + frame.height() / 2 - size.height() / 2};
}

int displayRows(const QStringList& blocks, const QFont& font, qreal lineWidth)
{
    int rows = 0;
    for (const QString& block : blocks)
        rows += ui::wrappedRows(block, font, lineWidth, QTextOption::WrapAtWordBoundaryOrAnywhere);
    return rows;
}

QStringList listLines(const QStringList& paragraphs)
{
    QStringList lines;
    for (const QString& paragraph : paragraphs)
        lines.append(paragraph.split(QChar::LineSeparator));
    // Only one trailing empty line goes: "a", "", "" gives "a", "". Empty lines further up stay,
    // and an empty box gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList copyHelperArguments(Operation operation, const QString& destinationFolder,
                                const QString& listFile)
{
    // The arguments are positional, so an empty folder still fills its place and the list file
    // stays fourth.
    return {u"copy"_s, QString::number(static_cast<int>(operation)), destinationFolder, listFile};
}

files::HandOverFile startTransfer(const app::AppState& state, platform::ProgramLauncher& launcher,
                                  Operation operation, const QStringList& lines)
{
    files::HandOverFile list = files::createHandOverList(
        state.data.folder, ListFilePrefix.toString(), ListFileMaxNumber, lines);
    if (list.ok()) {
        launcher.startDetached(state.program.file,
                               copyHelperArguments(operation, state.destinationFolder, list.path),
                               state.program.folder);
    }
    return list;
}

} // namespace veltrane::ui::transfer
