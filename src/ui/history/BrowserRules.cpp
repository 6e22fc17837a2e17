/*
 * Works out scroll ranges, note lines, captions and line breaks from the arguments, keeping no
 * state, so the functions can be called in any order. The range functions give a first position;
 * BrowserModel::repaintScroll afterwards pulls it back when the page would run past the last row.
 */
#include "ui/history/BrowserRules.h"

#include "capture/EditorAccept.h"
#include "ui/history/BrowserTexts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::ui::browser {

namespace {

// The lines of a text broken at CR LF, LF or a lone CR; a break at the very end ends the last
// line without starting another.
QList<QStringView> splitLines(QStringView text)
{
    // The views point into `text` and are valid just as long as its characters. "a\r\n\nb\n" gives
    // "a", an empty line and "b".
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

} // namespace

qsizetype ScrollRange::lastPosition() const
{
    return std::max(minimum, maximum - (EntryCount - 1));
}

ScrollRange openingRange(qsizetype rows)
{
    ScrollRange range;
    // No rows give maximum 5 and position 1; 20 rows give maximum 20 and position 15.
    range.maximum = rows == 0 ? EntryCount - 1 : rows;
    range.position = std::max<qsizetype>(1, range.maximum - (EntryCount - 1));
    return range;
}

ScrollRange searchRange(qsizetype rows)
{
    ScrollRange range;
    range.maximum = std::max<qsizetype>(1, rows);
    range.position = std::max<qsizetype>(1, rows - (EntryCount - 1));
    return range;
}

ScrollRange refreshRange(qsizetype rows, qsizetype previous)
{
    ScrollRange range = searchRange(rows);
    // With `previous` 10, 12 rows keep 10 for now and repaintScroll moves it to 7; 6 rows have
    // maximum 6, so the search position 1 stands.
    if (range.maximum >= previous)
        range.position = previous;
    return range;
}

QStringList noteLines(QStringView storedText, bool paneOpen)
{
    // first() requires a length within the view, hence the min for short texts.
    const QList<QStringView> lines =
        splitLines(storedText.first(std::min(storedText.size(), NoteSourceLength)));
    const qsizetype count = paneOpen ? NotesPaneOpen : NotesPaneClosed;
    QStringList notes;
    for (qsizetype i = 0; i < count; ++i)
        notes.append(i < lines.size() ? history::fromStoredForm(lines[i]) : QString());
    return notes;
}

qsizetype fileCount(QStringView storedText)
{
    return capture::nonEmptyLines(storedText).size();
}

QString entryLabel(const history::HistoryEntry& entry)
{
    // An entry without a stored length is labelled "Text ()".
    if (entry.kind == history::TextKind)
        return TextLabel.text().arg(entry.length.value_or(QString()));
    if (entry.kind == history::FileListKind)
        return FilesLabel.text().arg(fileCount(entry.storedText));
    return {};
}

QString entryCaption(qsizetype row, const history::HistoryEntry& entry)
{
    return QString::number(row) + u". "_s + entry.date + u" - "_s + entryLabel(entry);
}

bool paneWantsScrollBar(qsizetype lines)
{
    return lines >= PaneScrollBarLines;
}

bool usesCrLf(QStringView text)
{
    return text.contains(u"\r\n");
}

QString withLineBreaks(const QString& paneText, bool crLf)
{
    if (!crLf)
        return paneText;
    QString text = paneText;
    // CR LF is reduced to LF first; otherwise an existing CR LF would come out as CR CR LF.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    return text;
}

} // namespace veltrane::ui::browser
