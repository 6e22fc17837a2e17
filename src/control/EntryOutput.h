#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veltrane::capture {
struct ClipSlot;
}
namespace veltrane::history {
struct HistoryEntry;
}

namespace veltrane::control {

// How the commands write slots and history rows: one line of tab-separated fields for people,
// fzf and cut; a JSON object for scripts; the content alone for `get`.

// A line shows at most this many characters of a text.
inline constexpr qsizetype PreviewLength = 120;

// The first line of `text`, at most PreviewLength characters, its tabs and other control
// characters shown as blanks so that the fields stay apart.
QString previewOf(const QString& text);

// "12\ttext\t15:45\tfirst line\n", or the paths after the time, each a field.
QByteArray slotLine(int n, const capture::ClipSlot& slot);
// {"slot":12,"kind":"text","time":"15:45","text":"…"}, or "files":[…] for a file list.
QByteArray slotJson(int n, const capture::ClipSlot& slot);
// The text in UTF-8, or the paths each on a line of its own.
QByteArray slotContent(const capture::ClipSlot& slot);

// The paths of a file-list row, in clipboard order; empty for a text row.
QStringList rowPaths(const history::HistoryEntry& row);
// "123\t16.12.2026 10:11:12\ttext\tfirst line\n", or the paths after the kind.
QByteArray rowLine(const history::HistoryEntry& row);
// {"id":123,"date":"16.12.2026 10:11:12","kind":"text","text":"…"}, or "files":[…].
QByteArray rowJson(const history::HistoryEntry& row);
QByteArray rowContent(const history::HistoryEntry& row);

// The pieces of a JSON array written one object at a time: "[\n", ",\n" before every object but
// the first, and "\n]\n" (or "[]\n" for an empty array).
QByteArray jsonArrayItem(const QByteArray& object, bool first);
QByteArray jsonArrayEnd(bool empty);

} // namespace veltrane::control
