/*
 * Checks that the indexed history search returns the same rows as a plain LIKE scan of the History
 * table, and that the trigram index beside the table survives writes, upgrades, damage and
 * interruption. The tests share one database file: HistoryDatabase works on it through its own
 * connection, while raw SQL helpers prepare, damage or inspect it from outside. Search terms go
 * through searchTerm and trigramQuery, which either yield a full-text query for the index or
 * nothing, in which case the rows are scanned. Since a silent fallback to the scan would give the
 * right rows too, several tests hide a row from the index to see which path answered.
 */
#include "TestSupport.h"
#include "history/HistoryDatabase.h"
#include "history/SearchIndex.h"
#include "history/StoredForm.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;
using namespace veltrane::history;
using namespace veltrane::history::testing;

namespace {

// The bare table with no index or trigger beside it. Run before a HistoryDatabase opens the file,
// it stands for a database that still has to be given its search index.
const QString CreateStatement = u"CREATE TABLE History (id INTEGER PRIMARY KEY, Date TEXT, "
                                u"Bufer TEXT, TypeBufer TEXT, Length TEXT, LowerText TEXT)"_s;
const QDateTime When(QDate(2024, 3, 5), QTime(14, 3, 9));
// Passed as the limit to apply, zero trims nothing, so row ids stay predictable while a test adds
// rows. A positive value such as 5 keeps that many of the newest rows.
constexpr int NoLimit = 0;

// The search index as earlier versions made it: with the positions of every trigram.
const QString IndexWithPositions =
    u"CREATE VIRTUAL TABLE HistorySearch USING fts5(LowerText, content='History', "
    u"content_rowid='id', tokenize='trigram case_sensitive 0', columnsize=0);"
    u"CREATE TRIGGER HistorySearchInsert AFTER INSERT ON History BEGIN "
    u"INSERT INTO HistorySearch (rowid, LowerText) VALUES (new.id, new.LowerText); END;"
    u"CREATE TRIGGER HistorySearchDelete AFTER DELETE ON History BEGIN "
    u"INSERT INTO HistorySearch (HistorySearch, rowid, LowerText) "
    u"VALUES ('delete', old.id, old.LowerText); END;"
    u"CREATE TRIGGER HistorySearchUpdate AFTER UPDATE OF id, LowerText ON History BEGIN "
    u"INSERT INTO HistorySearch (HistorySearch, rowid, LowerText) "
    u"VALUES ('delete', old.id, old.LowerText); "
    u"INSERT INTO HistorySearch (rowid, LowerText) VALUES (new.id, new.LowerText); END;"
    u"INSERT INTO HistorySearch (HistorySearch) VALUES ('rebuild');"_s;

// A text long enough to hold many pages of trigrams, with a few marks that occur once.
QString longText()
{
    // Each line carries its number twice, since arg replaces both %1 marks. The 400 lines make
    // about 21,000 UTF-16 units, and the needle goes in at the middle, far from either end.
    QString text;
    for (int i = 0; i < 400; ++i) {
        text += u"Line %1 of a LONG text, Строка %1 длинного текста\r\n"_s.arg(i);
    }
    return text.insert(text.size() / 2, u"needle-in-the-MIDDLE"_s);
}

// Texts of every kind the search meets.
const QStringList& varietyTexts()
{
    // Built once and shared by reference, so callers that need more texts copy the list first.
    // "Hello World" has to stay first and be the one text with "hello" in it, because a later test
    // hides row 1 and expects a search for "hello" to find nothing.
    static const QStringList texts = {
        u"Hello World"_s,
        u"The QUICK brown fox jumps over the lazy dog"_s,
        u"ПРИВЕТ мир, Привет Мир"_s,
        u"Ёжик в тумане; ЁЖИК"_s,
        u"say \"hi\" to \"them\""_s,
        u"\"\""_s,
        u"50% off, 100% sure"_s,
        u"_under_score_ and a_b"_s,
        u"axb and aXb"_s,
        u"it's 'quoted'"_s,
        u"İstanbul ß ΣΑΣ ς"_s,
        u"emoji 😀 smile 😀😀"_s,
        u"tab\there\r\nnext line"_s,
        u"aaaaaaaaaa"_s,
        u"ab"_s,
        longText(),
    };
    return texts;
}

// The ids of the rows that the plain LIKE scan finds for `term`, the reference for every search.
QList<qint64> scanIds(sqlite3* db, const QString& term)
{
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT id FROM History WHERE LowerText LIKE ?1 ORDER BY id",
                                 -1, &query, nullptr),
              SQLITE_OK);
    // Nothing in the term is escaped: a "%" or "_" typed by the user stays a LIKE wildcard, and
    // the search under test has to treat it the same way.
    const QByteArray pattern = (u"%"_s + term + u"%"_s).toUtf8();
    // The length is passed in bytes, so a NUL inside the pattern does not end the binding early.
    // SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text64(query, 1, pattern.constData(), static_cast<sqlite3_uint64>(pattern.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
    QList<qint64> ids;
    while (sqlite3_step(query) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(query, 0));
    }
    sqlite3_finalize(query);
    return ids;
}

// The candidates the index gives for the full-text query `match`; fails the test when the query
// does not run to its end.
QList<qint64> candidateIds(sqlite3* db, const QByteArray& match)
{
    // The rowid order matters to the caller, which compares the result with the scan by
    // std::includes, and that needs both lists sorted.
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT rowid FROM HistorySearch WHERE HistorySearch MATCH ?1 "
                                 "ORDER BY rowid",
                                 -1, &query, nullptr),
              SQLITE_OK);
    sqlite3_bind_text64(query, 1, match.constData(), static_cast<sqlite3_uint64>(match.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
    QList<qint64> ids;
    int step = SQLITE_ROW;
    // The last result code is kept, so that a query broken off by an error can be told from one
    // that simply ran out of rows.
    while ((step = sqlite3_step(query)) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(query, 0));
    }
    EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db) << " for " << match.toStdString();
    sqlite3_finalize(query);
    return ids;
}

// Search texts as a user types them: pieces of the texts at several places and of every length
// from 0 to 10 and a few longer, in the captured form and in stored form, upper-cased, and with
// "%" and "_" put at the start, in the middle and at the end.
QStringList termsFrom(const QStringList& texts)
{
    // A set, because neighbouring pieces overlap and repeat each other. It also gives the terms a
    // fixed order, so a failing run can be repeated exactly.
    std::set<QString> terms;
    const auto addWithWildcards = [&terms](const QString& piece) {
        terms.insert(piece);
        terms.insert(piece.toUpper());
        // An empty piece has no character to replace: the last position computed below would be
        // -1.
        if (piece.isEmpty()) {
            return;
        }
        // For "abcd" and "%" this gives "%bcd", "ab%d" and "abc%" by replacing, "%abcd", "ab%cd"
        // and "abc%d" by inserting, and "abcd%" by appending. Replacing shortens the runs between
        // wildcards, which moves terms across the three-character border where the index stops
        // being usable.
        for (const QChar wildcard : {u'%', u'_'}) {
            for (const qsizetype at : {qsizetype{0}, piece.size() / 2, piece.size() - 1}) {
                QString replaced = piece;
                replaced[at] = wildcard;
                terms.insert(replaced);
                QString inserted = piece;
                terms.insert(inserted.insert(at, wildcard));
            }
            terms.insert(piece + wildcard);
        }
    };
    for (const QString& text : texts) {
        for (const QString& form : {text, toStoredForm(text)}) {
            // Long texts are sampled at seven or a few more places, short ones at every position.
            // A form of 43 characters has step 6 and starts at 0, 6 and so on to 42; one of 11 has
            // step 1.
            const qsizetype step = std::max<qsizetype>(1, form.size() / 7);
            for (qsizetype start = 0; start < form.size(); start += step) {
                for (qsizetype length = 0; length <= 10; ++length) {
                    // mid cuts off at the end of the text, so late starts give shorter pieces. It
                    // counts UTF-16 units, so a piece may begin or end in the middle of an emoji's
                    // surrogate pair, which the search must bear as well.
                    addWithWildcards(form.mid(start, length));
                }
                for (const qsizetype length : {16, 30, 64}) {
                    addWithWildcards(form.mid(start, length));
                }
            }
        }
    }
    // Terms the cutting is unlikely to produce. The run of eleven "a" is one longer than the text
    // of ten: its single distinct trigram "aaa" makes that row a candidate, yet LIKE rejects it,
    // so a search that trusted the index alone would return a row too many. The _s literals keep
    // their length, so the NUL inside "ab\0cd" is part of the term.
    const QStringList extra = {
        u"\"hi\""_s,      u"y \"h"_s,
        u"\""_s,          u"needle-in-the-middle"_s,
        u"ПРИВЕТ"_s,      u"ёжик"_s,
        u"ЁЖ"_s,          u"%%%"_s,
        u"___"_s,         u"a%b%c"_s,
        u"%_%"_s,         u"tiravele"_s,
        u"<<!<"_s,        u"missing entirely"_s,
        u"aaaaaaaaaaa"_s, u"😀"_s,
        u"😀 s"_s,         u"\r\n"_s,
        u"\t"_s,          u"o w"_s,
        u"'"_s,           u"it's"_s,
        u"ab\0cd"_s,      QString(u'\0'),
        u"σας"_s,         u"istanbul"_s,
        u"i̇stanbul"_s,    u"ß"_s,
    };
    terms.insert(extra.begin(), extra.end());
    return QStringList(terms.begin(), terms.end());
}

// Gives each test an empty directory of its own. The database file at path() does not exist until
// a test creates it, either by raw SQL or by opening a HistoryDatabase.
class HistorySearchTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes to a path outside a
    // valid directory.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(u"history"_s); }

    // Every search of `terms` finds exactly the rows of the plain scan, by ids and by rows. Where
    // the index can narrow the search, its candidates hold every row of the scan, so the result
    // does not owe itself to a fallback.
    void expectScanResults(HistoryDatabase& db, const QStringList& terms)
    {
        // The reference uses its own read-only connection, so it sees what is stored in the file
        // and not some state held inside the database object under test.
        sqlite3* reference = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path()).constData(), &reference,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        // Some tests run this after the index has been dropped. The candidate check would then
        // fail on a missing table, so only the results are compared.
        const bool hasIndex = !queryColumn(path(), u"SELECT name FROM sqlite_master WHERE name = "
                                                   u"'HistorySearch'"_s)
                                   .isEmpty();
        for (const QString& typed : terms) {
            SCOPED_TRACE(typed.toStdString());
            // The scan and the trigram query both start from the normalised term, whereas the
            // database gets the text as typed and has to normalise it itself.
            const QList<qint64> expected = scanIds(reference, searchTerm(typed));
            const std::optional<QByteArray> match = trigramQuery(searchTerm(typed));
            if (match && hasIndex) {
                const QList<qint64> candidates = candidateIds(reference, *match);
                // Candidates may outnumber the expected rows but may not miss one. "abcd" asks for
                // "abc" and "bcd", which a row "bcd abc" holds too although it does not match, so
                // the search still has to test each candidate against the pattern.
                EXPECT_TRUE(std::includes(candidates.begin(), candidates.end(), expected.begin(),
                                          expected.end()));
            }
            // List equality covers the order too: ids have to come back ascending, as the scan
            // sorts them.
            EXPECT_EQ(db.searchIds(typed), expected);
            QList<qint64> rowIds;
            for (const HistoryEntry& entry : db.search(typed)) {
                rowIds.push_back(entry.id);
            }
            EXPECT_EQ(rowIds, expected);
        }
        sqlite3_close_v2(reference);
    }

    // The index holds exactly the terms of the rows in History: a stale, missing or extra
    // entry fails the check.
    void expectIndexInStep() const
    {
        // The value 1 for rank makes FTS5 compare the index with the rows of the content table.
        // Without it the check of an external-content index covers just the index's own structure.
        // A mismatch makes the statement fail.
        runSql(path(), u"INSERT INTO HistorySearch (HistorySearch, rank) "
                       u"VALUES ('integrity-check', 1)"_s);
    }

    // The indexes and triggers beside the History table, without the index's own tables.
    QStringList searchObjects() const
    {
        // The underscore is escaped because LIKE would otherwise take it for any character, and
        // the pattern would drop HistorySearchInsert along with HistorySearch_data. Each result
        // reads "type name".
        return queryColumn(path(), u"SELECT type || ' ' || name FROM sqlite_master WHERE "
                                   u"lower(name) != 'history' AND name NOT LIKE 'HistorySearch!_%' "
                                   u"ESCAPE '!' ORDER BY name"_s);
    }

    // Takes row `id` out of the index alone, so that a search through the index no longer
    // finds it while the scan still does.
    void hideFromIndex(qint64 id) const
    {
        // FTS5 does not look up the old text for its 'delete' command; it has to be given exactly
        // the text that was indexed, which is why it is read from History here. Afterwards the
        // index is out of step on purpose, so expectIndexInStep would fail.
        runSql(path(), u"INSERT INTO HistorySearch (HistorySearch, rowid, LowerText) "
                       u"SELECT 'delete', id, LowerText FROM History WHERE id = %1"_s.arg(id));
    }

    QTemporaryDir m_dir;
};

// The query joins single trigrams with AND and holds no longer phrases, because an FTS5 index with
// detail=none keeps no positions and cannot answer a phrase of several tokens.
TEST(SearchIndex, TrigramQueryAsksForEveryTrigramOfEveryRunOfThreeOrMoreCharacters)
{
    struct Case {
        QString term;
        std::optional<QByteArray> query;
    };
    // Wildcards split the term into runs, and runs shorter than three characters add nothing.
    // "abc%defg_ghi" has the runs "abc", "defg" and "ghi", and "defg" gives "def" and "efg". No
    // usable run at all means nullopt, the sign to scan. The comparison is byte for byte, so
    // trigrams must appear in the order of their first occurrence.
    const Case cases[] = {
        {QString(), std::nullopt},
        {u"a"_s, std::nullopt},
        {u"ab"_s, std::nullopt},
        {u"abc"_s, "\"abc\""},
        {u"abcd"_s, "\"abc\" AND \"bcd\""},
        {u"hello w"_s, "\"hel\" AND \"ell\" AND \"llo\" AND \"lo \" AND \"o w\""},
        {u"%abc"_s, "\"abc\""},
        {u"abc_"_s, "\"abc\""},
        {u"a%bcd_ef"_s, "\"bcd\""},
        {u"abc%defg_ghi"_s, "\"abc\" AND \"def\" AND \"efg\" AND \"ghi\""},
        {u"ab%cd_ef"_s, std::nullopt},
        {u"%%%"_s, std::nullopt},
        {u"___"_s, std::nullopt},
        // A trigram is asked for once, however often the term holds it.
        {u"aaaaaaa"_s, "\"aaa\""},
        {u"abc%abcd"_s, "\"abc\" AND \"bcd\""},
        // Characters are counted, not bytes or UTF-16 units.
        {u"пр"_s, std::nullopt},
        {u"при"_s, QByteArray("\"при\"")},
        {u"прив"_s, QByteArray("\"при\" AND \"рив\"")},
        {u"😀a"_s, std::nullopt},
        {u"😀ab"_s, QByteArray("\"😀ab\"")},
        {u"😀ab😀"_s, QByteArray("\"😀ab\" AND \"ab😀\"")},
        // A quote inside a term is doubled.
        {u"a\"bc"_s, "\"a\"\"b\" AND \"\"\"bc\""},
        {u"<<!<ti"_s, "\"<<!\" AND \"<!<\" AND \"!<t\" AND \"<ti\""},
        // LIKE reads its pattern only up to a NUL.
        {u"abc\0def"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term.toStdString());
        EXPECT_EQ(trigramQuery(c.term), c.query);
    }
}

TEST_F(HistorySearchTest, FindsExactlyTheRowsOfThePlainScan)
{
    HistoryDatabase db(path());
    // The index is made while the table is empty, so the rows below reach it through the triggers,
    // one by one, and not through a bulk build.
    ASSERT_TRUE(db.addMissingIndexes());
    for (const QString& text : varietyTexts()) {
        ASSERT_TRUE(db.apply(textRow(text, When), NoLimit));
    }
    // File rows are searched by their paths, here with quotes, Cyrillic letters and both wildcard
    // characters as ordinary content.
    ASSERT_TRUE(db.apply(
        fileRow({u"/home/user/Документы/Report \"final\".pdf"_s, u"/tmp/a_b%c.TXT"_s}, When),
        NoLimit));
    ASSERT_TRUE(db.apply(textRow(QString(), When), NoLimit));
    // Rows an older copy or another program may have written: LowerText with capitals, none at
    // all, and a NUL inside.
    runSql(path(), u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) VALUES "
                   u"('01.01.2023', 'Upper', 'CF_TEXT', '5', 'MiXeD CaSe ÄÖ ПРИВЕТ'), "
                   u"('01.01.2023', 'None', 'CF_TEXT', '4', NULL), "
                   u"('01.01.2023', 'Nul', 'CF_TEXT', '7', 'abc' || char(0) || 'def')"_s);

    // A copy, since the shared list is const and other tests number their rows by it.
    QStringList texts = varietyTexts();
    texts << u"MiXeD CaSe ÄÖ ПРИВЕТ"_s << u"/home/user/Документы/Report"_s << u"abc def"_s;
    const QStringList terms = termsFrom(texts);
    // Guards the generator: with few or no terms the comparison below would pass without having
    // tested much.
    ASSERT_GT(terms.size(), 1000);
    // The row whose LowerText is NULL must be missing from every result, even for the empty term,
    // because NULL LIKE '%%' is NULL and not true.
    expectScanResults(db, terms);
    expectIndexInStep();
}

TEST_F(HistorySearchTest, SearchesOfThreeOrMoreCharactersUseTheIndex)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.addMissingIndexes());
    for (const QString& text : {u"hello world"_s, u"hello there"_s}) {
        ASSERT_TRUE(db.apply(textRow(text, When), NoLimit));
    }
    // From here the two paths give different answers: a result containing row 1 came from a scan,
    // one without it came from the index.
    hideFromIndex(1);

    struct Case {
        QString typed;
        QList<qint64> ids;
    };
    // "hel%o" still has the run "hel" and goes through the index. "o w" occurs in "hello world"
    // alone, which is hidden, so nothing is found. "he_lo" has just "he" and "lo", both too short.
    const Case cases[] = {
        {u"hello"_s, {2}},
        {u"hel%o"_s, {2}},
        {u"llo"_s, {2}},
        {u"o w"_s, {}},
        // Shorter runs cannot use the index and scan every row.
        {u"he"_s, {1, 2}},
        {u"he_lo"_s, {1, 2}},
        {u"h%l%o"_s, {1, 2}},
        {QString(), {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(db.searchIds(c.typed), c.ids);
    }
    // Listing the ids reads the History table, so the hidden row is still there.
    EXPECT_EQ(db.rowIds(), (QList<qint64>{1, 2}));
}

TEST_F(HistorySearchTest, TheIndexStaysInStepWithEveryWrite)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.addMissingIndexes());
    // Runs after each kind of write. The terms include words that have been edited away, deleted
    // or not yet written, so leftovers in the index show up as well as gaps.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        expectIndexInStep();
        expectScanResults(db, {u"alpha"_s, u"beta"_s, u"gamma"_s, u"edited"_s, u"ПРАВКА"_s,
                               u"file"_s, u"/tmp"_s, u"repeat"_s, u"row 1"_s, u"row"_s});
    };
    // These rows get the ids 1 to 3 and the file row after them gets 4; the ids expected further
    // down count on from there.
    for (const QString& text : {u"alpha one"_s, u"beta two"_s, u"gamma three"_s}) {
        ASSERT_TRUE(db.apply(textRow(text, When), NoLimit));
    }
    ASSERT_TRUE(db.apply(fileRow({u"/tmp/file one"_s}, When), NoLimit));
    check("inserts");

    // An edit has to take the trigrams of "beta two" out of the index and put the new ones in, so
    // both the lost and the gained word are searched for.
    ASSERT_TRUE(db.apply(editedRow(2, u"Edited ПРАВКА"_s), NoLimit));
    check("edit");
    EXPECT_EQ(db.searchIds(u"beta"_s), QList<qint64>{});
    EXPECT_EQ(db.searchIds(u"правка"_s), QList<qint64>{2});

    ASSERT_TRUE(db.apply(DeletedRow{1}, NoLimit));
    check("delete");

    ASSERT_TRUE(db.apply(textRow(u"repeat"_s, When), NoLimit));
    ASSERT_TRUE(db.apply(textRow(u"repeat"_s, When), NoLimit));
    check("duplicate rule");
    // The first copy had id 5 and the second has 6. Storing a text again removes the earlier row,
    // and the index has to follow that deletion too.
    EXPECT_EQ(db.searchIds(u"repeat"_s), QList<qint64>{6});

    // The twenty rows get the ids 7 to 26. With a limit of 5 the rows 22 to 26 remain, holding
    // "row 16" to "row 20", and everything older goes, "gamma three" included.
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(db.apply(textRow(u"row %1"_s.arg(i), When), 5));
    }
    check("trimming");
    EXPECT_EQ(db.searchIds(u"row"_s), (QList<qint64>{22, 23, 24, 25, 26}));
    EXPECT_EQ(db.searchIds(u"row 20"_s), QList<qint64>{26});
    EXPECT_EQ(db.searchIds(u"gamma"_s), QList<qint64>{});
}

TEST_F(HistorySearchTest, AnOlderDatabaseGetsTheIndexes)
{
    runSql(path(), CreateStatement);
    runSql(path(), u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                   u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) "
                   u"SELECT '01.02.2023 10:00:00', 'Old Entry ' || i, 'CF_TEXT', "
                   u"length('Old Entry ' || i), 'old entry ' || i FROM n"_s);
    // A reader that opens before the index exists scans, and uses the index once it is there.
    HistoryDatabase reader(path(), HistoryDatabase::Access::Read);
    ASSERT_TRUE(reader.isUsable());
    EXPECT_EQ(reader.searchIds(u"entry 299"_s), QList<qint64>{299});
    // A connection opened for reading cannot build the index and reports that by returning false.
    EXPECT_FALSE(reader.addMissingIndexes());

    HistoryDatabase db(path());
    ASSERT_TRUE(db.isUsable());
    // Opening the database for writing does not build the index by itself; that is left to
    // addMissingIndexes.
    EXPECT_TRUE(searchObjects().isEmpty());
    // An interrupted build leaves nothing behind.
    db.setInterruption([] { return true; });
    EXPECT_FALSE(db.addMissingIndexes());
    EXPECT_TRUE(searchObjects().isEmpty());
    // The callback stays set until it is replaced. Left in place, it would stop the next build as
    // well.
    db.setInterruption(nullptr);

    ASSERT_TRUE(db.addMissingIndexes());
    EXPECT_EQ(searchObjects(),
              (QStringList{u"index HistoryIds"_s, u"table HistorySearch"_s,
                           u"trigger HistorySearchDelete"_s, u"trigger HistorySearchInsert"_s,
                           u"trigger HistorySearchUpdate"_s}));
    expectIndexInStep();
    expectScanResults(db, {u"entry 1"_s, u"entry 29"_s, u"old"_s, u"y 3%"_s, u"Entry 300"_s});
    // The trigrams of "entry 29" occur in eleven matching rows: 29 itself and 290 to 299.
    EXPECT_EQ(db.searchIds(u"entry 29"_s),
              (QList<qint64>{29, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299}));
    EXPECT_EQ(db.rowIds().size(), 300);

    // Row 299 is still in the table, so an empty result shows that the search went through the
    // index. For the reader this means it noticed an index made after it was opened.
    hideFromIndex(299);
    EXPECT_EQ(reader.searchIds(u"entry 299"_s), QList<qint64>{});
    EXPECT_EQ(db.searchIds(u"entry 299"_s), QList<qint64>{});
}

TEST_F(HistorySearchTest, AnIndexWithPositionsIsMadeAnewWithoutThem)
{
    {
        // The table is created and filled without addMissingIndexes, and the scope closes this
        // connection before the index in the old layout is made by raw SQL.
        HistoryDatabase db(path());
        for (const QString& text : varietyTexts()) {
            ASSERT_TRUE(db.apply(textRow(text, When), NoLimit));
        }
    }
    runSql(path(), u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                   u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) "
                   u"SELECT '01.02.2023', 'Filler ' || i, 'CF_TEXT', '9', 'filler ' || i FROM n"_s);
    runSql(path(), u"CREATE INDEX HistoryIds ON History (id)"_s);
    runSql(path(), IndexWithPositions);
    const QString indexStatement = u"SELECT sql FROM sqlite_master WHERE name = 'HistorySearch'"_s;
    const QStringList oldIndex = queryColumn(path(), indexStatement);
    // The objects have the same names before and after the conversion, so names cannot tell the
    // two layouts apart. The stored CREATE statement can.
    const QStringList objects = {u"index HistoryIds"_s, u"table HistorySearch"_s,
                                 u"trigger HistorySearchDelete"_s, u"trigger HistorySearchInsert"_s,
                                 u"trigger HistorySearchUpdate"_s};

    // An interrupted conversion leaves the old index as it was, complete and in step.
    HistoryDatabase db(path());
    db.setInterruption([] { return true; });
    EXPECT_FALSE(db.addMissingIndexes());
    db.setInterruption(nullptr);
    EXPECT_EQ(queryColumn(path(), indexStatement), oldIndex);
    EXPECT_EQ(searchObjects(), objects);
    // This row is written through the old triggers, which shows that the interrupted conversion
    // left them working.
    ASSERT_TRUE(db.apply(textRow(u"Written after the interruption"_s, When), NoLimit));
    expectIndexInStep();

    const QStringList terms =
        termsFrom(QStringList(varietyTexts()) << u"Filler 123"_s << u"Written after"_s);
    HistoryDatabase reader(path(), HistoryDatabase::Access::Read);
    // The answers given through the old index, kept for comparison with those the same connection
    // gives after the conversion.
    QList<QList<qint64>> before;
    for (const QString& typed : terms) {
        before.push_back(reader.searchIds(typed));
    }

    ASSERT_TRUE(db.addMissingIndexes());
    const QStringList newIndex = queryColumn(path(), indexStatement);
    ASSERT_EQ(newIndex.size(), 1);
    // detail=none is the FTS5 option that stores no positions, and the old statement does not have
    // it.
    EXPECT_TRUE(newIndex.front().endsWith(u"detail=none)"_s));
    EXPECT_EQ(searchObjects(), objects);
    expectIndexInStep();
    expectScanResults(db, terms);
    // A reader that opened before the conversion finds the same rows through the new index.
    for (qsizetype i = 0; i < terms.size(); ++i) {
        SCOPED_TRACE(terms[i].toStdString());
        EXPECT_EQ(reader.searchIds(terms[i]), before[i]);
    }

    // The next opening keeps the index as it is: a row taken out of it stays out.
    hideFromIndex(1);
    HistoryDatabase reopened(path());
    ASSERT_TRUE(reopened.addMissingIndexes());
    // Confirms that row 1 still matches in the table. The empty results below therefore come from
    // an index that was kept; a rebuild would have brought the row back.
    EXPECT_EQ(queryColumn(path(), u"SELECT id FROM History WHERE LowerText LIKE '%hello%'"_s),
              QStringList{u"1"_s});
    EXPECT_EQ(reopened.searchIds(u"hello"_s), QList<qint64>{});
    EXPECT_EQ(reader.searchIds(u"hello"_s), QList<qint64>{});
}

TEST_F(HistorySearchTest, AnIncompleteIndexIsMadeAnew)
{
    {
        HistoryDatabase db(path());
        ASSERT_TRUE(db.addMissingIndexes());
        for (const QString& text : {u"first text"_s, u"second text"_s}) {
            ASSERT_TRUE(db.apply(textRow(text, When), NoLimit));
        }
    }
    // Without its insert trigger the index misses the rows written meanwhile.
    runSql(path(), u"DROP TRIGGER HistorySearchInsert"_s);
    // With the trigger gone this row enters the table but not the index.
    runSql(path(), u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) VALUES "
                   u"('01.01.2023', 'Third text', 'CF_TEXT', '10', 'third text')"_s);

    HistoryDatabase db(path());
    ASSERT_TRUE(db.addMissingIndexes());
    EXPECT_EQ(searchObjects().size(), 5);
    expectIndexInStep();
    // Finding row 3 shows that the whole index was rebuilt. Putting back the trigger alone would
    // have left that row out for good.
    EXPECT_EQ(db.searchIds(u"text"_s), (QList<qint64>{1, 2, 3}));
}

TEST_F(HistorySearchTest, ABrokenIndexFallsBackToTheScan)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.addMissingIndexes());
    for (const QString& text : {u"first text"_s, u"second text"_s}) {
        ASSERT_TRUE(db.apply(textRow(text, When), NoLimit));
    }
    EXPECT_EQ(db.searchIds(u"text"_s), (QList<qint64>{1, 2}));
    // Removes the FTS5 table that holds the index data, while HistorySearch itself stays in the
    // schema. The open connection still sees an index, and its queries fail only when they run.
    runSql(path(), u"DROP TABLE HistorySearch_data"_s);
    EXPECT_EQ(db.searchIds(u"text"_s), (QList<qint64>{1, 2}));
    EXPECT_EQ(db.search(u"second"_s).size(), 1u);
}

TEST_F(HistorySearchTest, ADamagedIndexDoesNotStopTheHistory)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.addMissingIndexes());
    for (const QString& text : {u"first text"_s, u"second text"_s, u"third text"_s}) {
        ASSERT_TRUE(db.apply(textRow(text, When), NoLimit));
    }
    // A statement that fails for reasons of its own leaves the index alone.
    runSql(path(), u"CREATE TRIGGER refuse BEFORE INSERT ON History WHEN NEW.Bufer = 'refused' "
                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    EXPECT_FALSE(db.apply(textRow(u"refused"_s, When), NoLimit));
    // Six objects: the index on ids, the search table, its three triggers and the test's own
    // trigger. The failed insert must not be mistaken for a broken index.
    EXPECT_EQ(searchObjects().size(), 6);
    expectIndexInStep();

    // With its structure record damaged, the index refuses every write.
    runSql(path(), u"UPDATE HistorySearch_data SET block = X'00' WHERE id = 10"_s);
    // The write succeeds although the index refuses it, and the limit of 3 also removes the oldest
    // of the four rows.
    EXPECT_TRUE(db.apply(textRow(u"fourth text"_s, When), 3));
    EXPECT_EQ(queryColumn(path(), u"SELECT Bufer FROM History ORDER BY id"_s),
              (QStringList{u"second text"_s, u"third text"_s, u"fourth text"_s}));
    // The damaged search table and its triggers have been dropped so that they cannot block
    // writes, while the id index and the foreign trigger remain.
    EXPECT_EQ(searchObjects(), (QStringList{u"index HistoryIds"_s, u"trigger refuse"_s}));
    expectScanResults(db, {u"text"_s, u"fourth"_s, u"first"_s});

    // The next opening builds the index anew.
    HistoryDatabase reopened(path());
    ASSERT_TRUE(reopened.addMissingIndexes());
    expectIndexInStep();
    EXPECT_EQ(reopened.searchIds(u"text"_s), (QList<qint64>{2, 3, 4}));
}

TEST_F(HistorySearchTest, AnInterruptedQueryGivesNothing)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.addMissingIndexes());
    // The rows must be numerous enough for the interruption to be asked more than once during a
    // query; with a handful, the query could finish before the second question.
    runSql(path(),
           u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
           u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) "
           u"SELECT '01.02.2023', 'Entry ' || i, 'CF_TEXT', '9', 'entry ' || i FROM n"_s);
    struct Case {
        const char* name;
        std::function<std::size_t()> query;
    };
    // One case for each way of reading: "y" is too short for a trigram and scans, while "entry"
    // goes through the index.
    const Case cases[] = {
        {"all ids", [&] { return db.rowIds().size(); }},
        {"scan", [&] { return db.searchIds(u"y"_s).size(); }},
        {"index", [&] { return db.searchIds(u"entry"_s).size(); }},
        {"rows", [&] { return db.search(u"entry"_s).size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // Answers no to the first question and yes to the second, so the query is stopped after it
        // has started. Exactly two questions show that it ended at the yes, and a size of 0 that
        // rows already collected are thrown away.
        db.setInterruption([&asked] { return ++asked > 1; });
        EXPECT_EQ(c.query(), 0u);
        EXPECT_EQ(asked, 2);
        // Replaces the callback that refers to the local counter, and shows that a callback which
        // never interrupts costs no rows.
        db.setInterruption([] { return false; });
        EXPECT_EQ(c.query(), 5000u);
        db.setInterruption(nullptr);
        EXPECT_EQ(c.query(), 5000u);
    }
}

} // namespace
