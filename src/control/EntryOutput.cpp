/*
 * Turns clipboard slots and history rows into the bytes the commands print. Both sorts of entry
 * are reduced to a file-list flag, paths and text, with leading fields where needed, and share
 * lineOf(), jsonOf() and contentOf(), so a change there alters slots and rows alike. Lines shorten
 * a text to a preview, while JSON and plain content carry it whole.
 */
#include "control/EntryOutput.h"

#include "capture/ClipSlot.h"
#include "history/StoredForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace veltrane::control {
namespace {

QString kindWord(bool fileList)
{
    return fileList ? u"files"_s : u"text"_s;
}

// A path as one field of a line.
QString fieldOf(const QString& path)
{
    QString field = path;
    for (QChar& character : field) {
        if (character.category() == QChar::Other_Control)
            character = u' ';
    }
    return field;
}

// For the paths /a and /b a slot's line holds 3, files, 15:45, /a and /b, parted by tabs; an empty
// path list adds no field.
QByteArray lineOf(QStringList fields, bool fileList, const QStringList& paths, const QString& text)
{
    if (fileList) {
        for (const QString& path : paths)
            fields.append(fieldOf(path));
    } else {
        fields.append(previewOf(text));
    }
    return fields.join(u'\t').toUtf8() + '\n';
}

// Just one of "files" and "text" is inserted. The compact form escapes line breaks inside the
// text, which keeps an object on one line.
QByteArray jsonOf(QJsonObject object, bool fileList, const QStringList& paths, const QString& text)
{
    if (fileList)
        object.insert(u"files"_s, QJsonArray::fromStringList(paths));
    else
        object.insert(u"text"_s, text);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A text gets no line feed added, while every path gets one, the last included; an empty list
// gives no bytes.
QByteArray contentOf(bool fileList, const QStringList& paths, const QString& text)
{
    if (!fileList)
        return text.toUtf8();
    QByteArray lines;
    for (const QString& path : paths)
        lines += path.toUtf8() + '\n';
    return lines;
}

// "15:45" of a slot's "(15:45) ".
QString slotTime(const capture::ClipSlot& slot)
{
    QString time = slot.timeLabel.trimmed();
    // Both parentheses have to be there: "(15:45)" has 7 characters and gives the 5 from index 1.
    // Any other label comes back merely trimmed.
    if (time.startsWith(u'(') && time.endsWith(u')'))
        time = time.sliced(1, time.size() - 2);
    return time;
}

bool isFileList(const capture::ClipSlot& slot)
{
    return slot.kind == capture::SlotKind::FileList;
}

bool isFileList(const history::HistoryEntry& row)
{
    return row.kind == history::FileListKind;
}

// A file-list row keeps its paths in the stored text, so the text is left empty here and
// rowPaths() reads them.
QString rowText(const history::HistoryEntry& row)
{
    return isFileList(row) ? QString() : history::fromStoredForm(row.storedText);
}

} // namespace

// Counts UTF-16 units: a line of 120 is kept, one of 200 is cut to 120, or to 119 when the last
// unit kept would open a surrogate pair. A text that starts with a line break gives an empty
// preview.
QString previewOf(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    if (end > PreviewLength) {
        end = PreviewLength;
        // A character of two UTF-16 units stays whole or goes whole.
        if (text[end - 1].isHighSurrogate())
            --end;
    }
    return fieldOf(text.first(end));
}

QByteArray slotLine(int n, const capture::ClipSlot& slot)
{
    return lineOf({QString::number(n), kindWord(isFileList(slot)), slotTime(slot)},
                  isFileList(slot), slot.files, slot.text);
}

QByteArray slotJson(int n, const capture::ClipSlot& slot)
{
    return jsonOf(
        {{u"slot"_s, n}, {u"kind"_s, kindWord(isFileList(slot))}, {u"time"_s, slotTime(slot)}},
        isFileList(slot), slot.files, slot.text);
}

QByteArray slotContent(const capture::ClipSlot& slot)
{
    return contentOf(isFileList(slot), slot.files, slot.text);
}

QStringList rowPaths(const history::HistoryEntry& row)
{
    if (!isFileList(row))
        return {};
    // A line break at the end would leave an empty last path; skipping empty parts drops it.
    return history::fromStoredForm(row.storedText).split(u"\r\n"_s, Qt::SkipEmptyParts);
}

QByteArray rowLine(const history::HistoryEntry& row)
{
    return lineOf({QString::number(row.id), row.date, kindWord(isFileList(row))}, isFileList(row),
                  rowPaths(row), rowText(row));
}

QByteArray rowJson(const history::HistoryEntry& row)
{
    return jsonOf(
        {{u"id"_s, row.id}, {u"date"_s, row.date}, {u"kind"_s, kindWord(isFileList(row))}},
        isFileList(row), rowPaths(row), rowText(row));
}

QByteArray rowContent(const history::HistoryEntry& row)
{
    return contentOf(isFileList(row), rowPaths(row), rowText(row));
}

// The separator goes before an object, so a writer need not know which one is last.
QByteArray jsonArrayItem(const QByteArray& object, bool first)
{
    return (first ? "[\n"_ba : ",\n"_ba) + object;
}

// `empty` has to mean that no item was written, because only then is the opening bracket still
// due.
QByteArray jsonArrayEnd(bool empty)
{
    return empty ? "[]\n"_ba : "\n]\n"_ba;
}

} // namespace veltrane::control
