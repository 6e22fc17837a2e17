#include "ui/transfer/TransferRules.h"

#include "app/AppState.h"
#include "platform/ProgramLauncher.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::files {

QPoint centredOn(const QRect& frame, const QSize& size)
{
    return {frame.x() + frame.width() / 2 - size.width() / 2,
            frame.y() + frame.height() / 2 - size.height() / 2};
}

int displayRows(const QStringList& blocks, const QFont& font, qreal lineWidth)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int rows = 0;
    for (const QString& block : blocks) {
        QTextLayout layout(block, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int blockRows = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            ++blockRows;
        }
        layout.endLayout();
        rows += std::max(blockRows, 1);
    }
    return rows;
}

QStringList listLines(const QStringList& paragraphs)
{
    QStringList lines;
    for (const QString& paragraph : paragraphs)
        lines.append(paragraph.split(QChar::LineSeparator));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList copyHelperArguments(int mode, const QString& destinationFolder, const QString& listFile)
{
    return {u"copy"_s, QString::number(mode), destinationFolder, listFile};
}

HandOverFile startTransfer(const app::AppState& state, platform::ProgramLauncher& launcher,
                           int mode, const QStringList& lines)
{
    HandOverFile list =
        createHandOverList(state.data.folder, ListFilePrefix.toString(), ListFileMaxNumber, lines);
    if (list.ok()) {
        launcher.startDetached(state.program.file,
                               copyHelperArguments(mode, state.destinationFolder, list.path),
                               state.program.folder);
    }
    return list;
}

} // namespace veltrane::files
