#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <variant>

namespace veltrane::history {

// Stands for a double quote in stored texts.
inline constexpr QStringView QuoteToken = u"<<!<tiravele>>!>";

// The kinds of entry, as stored in the TypeBufer column.
inline constexpr QStringView TextKind = u"CF_TEXT";
inline constexpr QStringView FileListKind = u"CF_HDROP";

// The Date column: "dd.mm.yyyy hh:mm:ss" (24-hour), or the date alone for a capture at exactly
// midnight (00:00:00.000).
QString formatDate(const QDateTime& capturedAt);

// The Length column: UTF-16 units of the text as captured minus its carriage returns, so a CR LF
// line break counts as one character.
qsizetype characterCount(QStringView text);

// A text in stored form: every double quote replaced by the `QuoteToken`.
QString toStoredForm(QStringView text);
// The same, sharing the text itself when it holds no double quote.
QString toStoredForm(const QString& text);
// What a reader shows of a stored text: every `QuoteToken` turned back into a double quote.
QString fromStoredForm(QStringView storedText);

// What the search box's text is compared with: its stored form, lower-cased. Searching matches
// rows whose LowerText contains it, "%" and "_" inside keeping their LIKE meaning.
QString searchTerm(QStringView typed);

// A row to insert, with the values exactly as they are stored.
struct NewRow {
    QString date;
    QString storedText;
    QString kind;
    std::optional<QString> length; // none for a file list
    QString lowerText;

    friend bool operator==(const NewRow&, const NewRow&) = default;
};

// The row of a captured text.
NewRow textRow(const QString& text, const QDateTime& capturedAt);
// The row of a captured file list: every path followed by CR LF.
NewRow fileRow(const QStringList& paths, const QDateTime& capturedAt);

// An edited entry written back over row `id`: Bufer, Length and LowerText of the new text,
// whatever the row's kind.
struct EditedRow {
    qint64 id = 0;
    QString storedText;
    QString length;
    QString lowerText;

    friend bool operator==(const EditedRow&, const EditedRow&) = default;
};

EditedRow editedRow(qint64 id, QStringView text);

// A row the user deleted.
struct DeletedRow {
    qint64 id = 0;

    friend bool operator==(const DeletedRow&, const DeletedRow&) = default;
};

// One write handed to the history worker.
using HistoryStatement = std::variant<NewRow, EditedRow, DeletedRow>;

// One row as read back: id, Date, Bufer (stored form), TypeBufer, Length.
struct HistoryEntry {
    qint64 id = 0;
    QString date;
    QString storedText;
    QString kind;
    std::optional<QString> length;

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

} // namespace veltrane::history
