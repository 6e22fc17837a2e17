#include "FuzzSandbox.h"
#include "history/HistoryDatabase.h"
#include "history/SearchIndex.h"
#include "history/StoredForm.h"

#include <QFile>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;
using namespace veltrane::history;

namespace {

// The rows kept from one input to the next: enough for a search to have rows to leave out, few
// enough that each input stays fast.
constexpr int KeptRows = 4;

// SQLite refuses a LIKE pattern longer than this many bytes (its compiled-in limit).
constexpr qsizetype LongestLikePattern = 50000;

// The byte that ends the captured text; UTF-8 never holds it.
constexpr char TypedTextStart = '\xff';

// The writing connection of a database in the sandbox with both indexes, and a plain read-only
// connection beside it that runs the reference queries.
struct Databases {
    Databases()
    {
        if (!writer.isUsable() || !writer.addMissingIndexes() ||
            sqlite3_open_v2(QFile::encodeName(path).constData(), &reference, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK)
            std::abort();
    }

    QString path = veltrane::fuzz::sandbox().filePath(u"history"_s);
    HistoryDatabase writer{path};
    sqlite3* reference = nullptr;
};

Databases& databases()
{
    static Databases instance;
    return instance;
}

// The ids `sql` gives with `value` bound to ?1; aborts unless the query runs to its end.
QList<qint64> idsOf(const char* sql, const QByteArray& value)
{
    sqlite3* db = databases().reference;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) != SQLITE_OK ||
        sqlite3_bind_text64(query, 1, value.constData(), static_cast<sqlite3_uint64>(value.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        std::abort();
    QList<qint64> ids;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW)
        ids.append(sqlite3_column_int64(query, 0));
    sqlite3_finalize(query);
    if (step != SQLITE_DONE)
        std::abort();
    return ids;
}

// The terms of a full-text query made of double-quoted terms joined by " AND ", a quote inside a
// term doubled; none when the query has any other form, which could let the searched text act as
// query syntax.
std::optional<QList<QByteArray>> quotedTermsOf(QByteArrayView query)
{
    QList<QByteArray> terms;
    qsizetype i = 0;
    while (true) {
        if (i == query.size() || query[i] != '"')
            return std::nullopt;
        QByteArray term;
        for (++i; i < query.size(); ++i) {
            if (query[i] == '"' && (i + 1 == query.size() || query[i + 1] != '"'))
                break;
            if (query[i] == '"')
                ++i;
            term += query[i];
        }
        if (i == query.size())
            return std::nullopt;
        terms.append(term);
        ++i;
        if (i == query.size())
            return terms;
        if (!query.sliced(i).startsWith(" AND "))
            return std::nullopt;
        i += 5;
    }
}

// The pieces of the term's UTF-8 form between its wildcards "%" and "_" that hold three or more
// characters: every candidate row must contain each of their trigrams.
QList<QByteArray> runsOf(const QString& term)
{
    QList<QByteArray> runs;
    QByteArray run;
    for (const char byte : term.toUtf8() + '%') {
        if (byte != '%' && byte != '_') {
            run += byte;
            continue;
        }
        if (QString::fromUtf8(run).toUcs4().size() >= 3)
            runs.append(run);
        run.clear();
    }
    return runs;
}

// Whether `terms` are the trigrams of `runs`: each a piece of three characters of a run, each
// once, and every such piece among them.
bool areTheTrigramsOf(const QList<QByteArray>& terms, const QList<QByteArray>& runs)
{
    QSet<QByteArray> trigrams;
    for (const QByteArray& run : runs) {
        const QList<uint> characters = QString::fromUtf8(run).toUcs4();
        for (qsizetype i = 0; i + 3 <= characters.size(); ++i) {
            QString trigram;
            for (qsizetype j = i; j < i + 3; ++j)
                trigram += QChar::fromUcs4(characters[j]);
            trigrams.insert(trigram.toUtf8());
        }
    }
    const QSet<QByteArray> asked(terms.begin(), terms.end());
    return asked.size() == terms.size() && asked == trigrams;
}

// The rows whose LowerText is like `term` by a plain scan. The full-text query of the term is
// nothing but the trigrams of the term's runs, each a quoted term; it runs without error, and its
// candidates hold every row of the scan. None when the term is too long for SQLite to take as a
// LIKE pattern at all.
std::optional<QList<qint64>> checkTerm(const QString& term)
{
    const QByteArray pattern = (u"%"_s + term + u"%"_s).toUtf8();
    if (pattern.size() > LongestLikePattern)
        return std::nullopt;
    const QList<qint64> expected =
        idsOf("SELECT id FROM History WHERE LowerText LIKE ?1 ORDER BY id", pattern);

    const std::optional<QByteArray> query = trigramQuery(term);
    const QList<QByteArray> runs = runsOf(term);
    if (term.contains(QChar(0)) || runs.isEmpty()) {
        if (query)
            std::abort();
        return expected;
    }
    const std::optional<QList<QByteArray>> terms = query ? quotedTermsOf(*query) : std::nullopt;
    if (!terms || !areTheTrigramsOf(*terms, runs))
        std::abort();
    const QList<qint64> candidates = idsOf(
        "SELECT rowid FROM HistorySearch WHERE HistorySearch MATCH ?1 ORDER BY rowid", *query);
    if (!std::includes(candidates.begin(), candidates.end(), expected.begin(), expected.end()))
        std::abort();
    return expected;
}

// Searching for `typed` gives exactly the rows the scan gives for its search term, by ids and by
// rows. The typed text itself, quotes and all, is checked as a term too: the stored form leaves
// no double quote in a search term, but the query must stay well-formed without relying on that.
std::optional<QList<qint64>> checkSearch(const QString& typed)
{
    checkTerm(typed);
    const std::optional<QList<qint64>> expected = checkTerm(searchTerm(typed));
    if (!expected)
        return std::nullopt;
    HistoryDatabase& writer = databases().writer;
    QList<qint64> rowIds;
    for (const HistoryEntry& entry : writer.search(typed))
        rowIds.append(entry.id);
    if (writer.searchIds(typed) != *expected || rowIds != *expected)
        std::abort();
    return expected;
}

} // namespace

// The input after its first two bytes is a captured text, up to a 0xFF byte; what follows that
// byte is a text typed into the search box, and the first two bytes choose a piece of the
// captured text typed there as well. The captured text is stored as a new row beside the last
// few. Every search finds exactly the rows of the plain scan, and the piece, when it is made of
// whole characters, finds the new row. (LIKE reads a text only up to a NUL, so in a text that
// holds one only the pieces before it are sure to be found.)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArrayView rest(data + 2, static_cast<qsizetype>(size - 2));
    const qsizetype end = rest.indexOf(TypedTextStart);
    const QString text = QString::fromUtf8(end < 0 ? rest : rest.first(end));
    const QString typed = end < 0 ? QString() : QString::fromUtf8(rest.sliced(end + 1));

    HistoryDatabase& writer = databases().writer;
    if (!writer.apply(textRow(text, QDateTime(QDate(2024, 5, 1), QTime(9, 5))), KeptRows))
        std::abort();
    const QList<qint64> ids = writer.rowIds();
    if (ids.isEmpty() || ids.size() > KeptRows)
        std::abort();

    const qsizetype from = text.isEmpty() ? 0 : data[0] % text.size();
    const QString piece = text.sliced(from, qMin<qsizetype>(data[1], text.size() - from));
    const std::optional<QList<qint64>> found = checkSearch(piece);
    if (found && piece.isValidUtf16() && !text.contains(QChar(0)) && !found->contains(ids.last()))
        std::abort();
    checkSearch(typed);
    return 0;
}
