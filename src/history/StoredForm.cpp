/*
 * Turns captured or edited texts and file lists into the column values of history rows, and stored
 * texts back into readable ones. A search term goes through the same steps as LowerText, quote
 * replacement and then lower-casing, so a typed quote can match a stored one. The functions keep
 * no state.
 */
#include "history/StoredForm.h"

#include "text/TextRules.h"

using namespace Qt::StringLiterals;

namespace veltrane::history {

namespace {

constexpr QStringView DoubleQuote = u"\"";

} // namespace

QString formatDate(const QDateTime& capturedAt)
{
    // The comparison includes milliseconds: a capture at 00:00:00.500 still gets its time, written
    // as 00:00:00.
    if (capturedAt.time() == QTime(0, 0)) {
        return capturedAt.toString(u"dd.MM.yyyy"_s);
    }
    return capturedAt.toString(u"dd.MM.yyyy HH:mm:ss"_s);
}

qsizetype characterCount(QStringView text)
{
    // "a\r\nb" has 4 units and counts as 3; a carriage return standing alone is left out too.
    return text.size() - text.count(u'\r');
}

QString toStoredForm(QStringView text)
{
    return text::ReplaceStr(text, DoubleQuote, QuoteToken);
}

QString toStoredForm(const QString& text)
{
    return text.contains(DoubleQuote) ? toStoredForm(QStringView(text)) : text;
}

QString fromStoredForm(QStringView storedText)
{
    return text::ReplaceStr(storedText, QuoteToken, DoubleQuote);
}

QString searchTerm(QStringView typed)
{
    return text::lowerCase(toStoredForm(typed));
}

NewRow textRow(const QString& text, const QDateTime& capturedAt)
{
    NewRow row;
    row.date = formatDate(capturedAt);
    row.storedText = toStoredForm(text);
    row.kind = TextKind.toString();
    // Counted from the captured text, since the quote token would inflate it: a"b has length 3,
    // but 18 units in stored form.
    row.length = QString::number(characterCount(text));
    row.lowerText = text::lowerCase(row.storedText);
    return row;
}

NewRow fileRow(const QStringList& paths, const QDateTime& capturedAt)
{
    QString joined;
    for (const QString& path : paths) {
        joined += path;
        joined += u"\r\n"_s;
    }
    NewRow row;
    row.date = formatDate(capturedAt);
    row.storedText = toStoredForm(joined);
    row.kind = FileListKind.toString();
    row.lowerText = text::lowerCase(row.storedText);
    return row;
}

EditedRow editedRow(qint64 id, QStringView text)
{
    EditedRow row;
    row.id = id;
    row.storedText = toStoredForm(text);
    row.length = QString::number(characterCount(text));
    row.lowerText = text::lowerCase(row.storedText);
    return row;
}

} // namespace veltrane::history
