#pragma once

#include "files/HandOverList.h"
#include "ui/transfer/TransferTexts.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrane::app {
struct AppState;
}
namespace veltrane::platform {
class ProgramLauncher;
}

namespace veltrane::ui::transfer {

// Where a window of `size` stands when centred on `frame`: each half is an integer division
// rounded toward zero, so odd sizes lean up and left.
QPoint centredOn(const QRect& frame, const QSize& size);

// The file list shows a vertical scroll bar from this many display rows on, and none below.
inline constexpr int ScrollBarRows = 10;
constexpr bool listNeedsScrollBar(int displayRows)
{
    return displayRows >= ScrollBarRows;
}

// The rows that `blocks` (the list's lines) take when each is wrapped at word boundaries, or
// anywhere for a word too long, to `lineWidth` pixels in `font`. An empty line takes one row.
int displayRows(const QStringList& blocks, const QFont& font, qreal lineWidth);

// The lines of the list, from the texts of its paragraphs, as typed: a line separator inside a
// paragraph breaks the line too, and a line break at the very end starts no further line.
QStringList listLines(const QStringList& paragraphs);

// The list file's name: this prefix and a random number up to `ListFileMaxNumber`.
inline constexpr QStringView ListFilePrefix = u"cp.tmp.";
inline constexpr quint32 ListFileMaxNumber = 9999998;

// The program's arguments for the copy helper: the command word, the operation's number (1 move,
// 2 copy, 3 delete), the destination folder (also when empty) and the list file.
QStringList copyHelperArguments(Operation operation, const QString& destinationFolder,
                                const QString& listFile);

// Writes `lines` unchanged into a new list file in the data folder and starts the program itself
// on it as the copy helper, in the program's folder, without waiting for it. Nothing starts when
// the list cannot be written; the result then holds the system's error text.
files::HandOverFile startTransfer(const app::AppState& state, platform::ProgramLauncher& launcher,
                                  Operation operation, const QStringList& lines);

} // namespace veltrane::ui::transfer
