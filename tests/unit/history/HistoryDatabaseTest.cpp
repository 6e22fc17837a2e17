/*
 * Checks the clipboard history's SQLite store against real files in a temporary folder. A
 * statement (a new row, an edit or a deletion) goes through apply, which runs it, then removes the
 * older of the two newest rows if their texts are equal, then trims to the limit; the tests pin
 * down this order and what a failure at each step leaves. Results are read back both through the
 * class and through separate SQL helpers, so the stored form is checked independently. Other tests
 * cover file modes, older databases, search and read access.
 */
#include "history/HistoryDatabase.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrane::history;
using namespace veltrane::history::testing;

namespace {

// SQLite keeps the text of a CREATE TABLE statement, and the tests compare it literally, so even a
// changed blank here would fail them.
const QString CreateStatement = u"CREATE TABLE History (id INTEGER PRIMARY KEY, Date TEXT, "
                                u"Bufer TEXT, TypeBufer TEXT, Length TEXT, LowerText TEXT)"_s;
// Takes the place of a double quote in the stored text and in its lower-cased form.
const QString Token = u"<<!<tiravele>>!>"_s;
constexpr int NoLimit = 0;

// The day is fixed, so at(14, 3, 9) is stored as "05.03.2024 14:03:09". Midnight is stored as the
// date alone, "05.03.2024".
QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second));
}

// Sets the process's umask for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    // The umask belongs to the whole process; a copy would restore it a second time, possibly over
    // a newer value.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// Each test gets a new fixture and so a new folder. No database exists at path() until the test
// opens one for writing or runs SQL on it.
class HistoryDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(u"history"_s); }

    // A database as an older copy leaves it: the table, no WAL, rows with the given texts.
    void createOlderDatabase(const QString& createStatement, int rows)
    {
        runSql(path(), createStatement);
        // The recursion counts from 1 up to `rows`, so 3 gives "Old 1" to "Old 3", each with
        // Length "5". The first row comes from the plain SELECT 1, so a count of 0 would still
        // give one row.
        runSql(path(), u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       u"WHERE i < %1) INSERT INTO History (Date, Bufer, TypeBufer, Length, "
                       u"LowerText) SELECT '01.02.2023 10:00:00', 'Old ' || i, 'CF_TEXT', "
                       u"length('Old ' || i), 'old ' || i FROM n"_s.arg(rows));
    }

    // The History table as sqlite_master records it; the indexes beside it are left out.
    std::vector<std::vector<std::optional<QString>>> historyTable() const
    {
        // Lower-casing the name also finds a table called HISTORY, and would show a second one
        // beside it.
        return querySql(
            path(), u"SELECT type, name, sql FROM sqlite_master WHERE lower(name) = 'history'"_s);
    }

    QStringList ids() const { return queryColumn(path(), u"SELECT id FROM History ORDER BY id"_s); }
    QStringList bufers() const
    {
        return queryColumn(path(), u"SELECT Bufer FROM History ORDER BY id"_s);
    }

    QTemporaryDir m_dir;
};

// Returns whether the statement itself was stored. That stays true if the duplicate rule or the
// trimming after it fails.
bool store(HistoryDatabase& db, const QString& text, int limit = NoLimit,
           const QDateTime& when = at(14, 3, 9))
{
    return db.apply(textRow(text, when), limit);
}

TEST_F(HistoryDatabaseTest, CreatesTheTableWithTheExactStatement)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.isUsable());
    EXPECT_EQ(historyTable(), (std::vector<std::vector<std::optional<QString>>>{
                                  {u"table"_s, u"History"_s, CreateStatement}}));
}

TEST_F(HistoryDatabaseTest, UsesWalJournalMode)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.isUsable());
    // WAL mode is recorded in the database file, so another connection sees it too.
    EXPECT_EQ(queryColumn(path(), u"PRAGMA journal_mode"_s), QStringList{u"wal"_s});
}

TEST_F(HistoryDatabaseTest, TheFileAloneHoldsEveryRowOnceTheWriterClosesThoughAReaderStaysOpen)
{
    // Held by pointer so that it can be closed while the reader, declared later, is still open.
    auto writer = std::make_unique<HistoryDatabase>(path());
    ASSERT_TRUE(writer->isUsable());
    for (const QString& text : {u"one"_s, u"two"_s, u"three"_s})
        ASSERT_TRUE(store(*writer, text));
    const HistoryDatabase reader(path(), HistoryDatabase::Access::Read);
    ASSERT_TRUE(reader.isUsable());
    // SQLite moves the log into the main file by itself when the last connection closes. The
    // reader is still open here, so the writer has to bring its rows over on its own.
    writer.reset();

    const QString copy = m_dir.filePath(u"copy"_s);
    // Copies the main file without its log; a row that was still in the log would be missing from
    // the copy.
    ASSERT_TRUE(QFile::copy(path(), copy));
    EXPECT_EQ(queryColumn(copy, u"SELECT Bufer FROM History ORDER BY id"_s),
              (QStringList{u"one"_s, u"two"_s, u"three"_s}));
}

TEST_F(HistoryDatabaseTest, FilesAreOwnerOnlyWhateverTheUmask)
{
    // With a mask of 0 nothing is taken away from the mode a file is created with, so 0600 must
    // come from the code that creates it.
    const ScopedUmask openMask(0);
    HistoryDatabase db(path());
    ASSERT_TRUE(db.isUsable());
    ASSERT_TRUE(store(db, u"secret"_s));
    // Checked while the database is open, because the last connection to close normally deletes
    // the -wal and -shm files.
    for (const QString& name : {u"history"_s, u"history-wal"_s, u"history-shm"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(modeOf(m_dir.filePath(name)), 0600);
    }
}

TEST_F(HistoryDatabaseTest, AnOlderDatabaseOpensUnchanged)
{
    createOlderDatabase(CreateStatement, 3);
    // Adds a row with a date without a time and a NULL length, which must come back as they are
    // and not be filled in.
    runSql(path(), u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) VALUES "
                   u"('02.02.2023', '/a\r\n', 'CF_HDROP', NULL, '/a\r\n')"_s);
    // Starts from a mode that others can read, so the 0600 below proves that opening tightens it.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    // Both snapshots are taken before the class opens the file; any rewriting of the table or its
    // rows on opening would show as a difference.
    const auto table = historyTable();
    const auto rows = querySql(path(), u"SELECT * FROM History ORDER BY id"_s);
    ASSERT_EQ(rows.size(), 4u);

    HistoryDatabase db(path());
    ASSERT_TRUE(db.isUsable());
    EXPECT_EQ(historyTable(), table);
    EXPECT_EQ(querySql(path(), u"SELECT * FROM History ORDER BY id"_s), rows);
    EXPECT_EQ(modeOf(path()), 0600);

    const std::vector<HistoryEntry> entries = db.allRows();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0],
              (HistoryEntry{1, u"01.02.2023 10:00:00"_s, u"Old 1"_s, u"CF_TEXT"_s, u"5"_s}));
    EXPECT_EQ(entries[3],
              (HistoryEntry{4, u"02.02.2023"_s, u"/a\r\n"_s, u"CF_HDROP"_s, std::nullopt}));

    // New rows continue the old ids.
    ASSERT_TRUE(store(db, u"new"_s));
    EXPECT_EQ(ids(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
}

TEST_F(HistoryDatabaseTest, ATableNameInAnotherCaseIsTheHistoryTable)
{
    // SQLite compares table names without regard to case, so this table has to be used as it
    // stands and keep its own spelling.
    createOlderDatabase(u"CREATE TABLE HISTORY (id INTEGER PRIMARY KEY, Date TEXT, Bufer TEXT, "
                        u"TypeBufer TEXT, Length TEXT, LowerText TEXT)"_s,
                        2);
    HistoryDatabase db(path());
    ASSERT_TRUE(db.isUsable());
    EXPECT_EQ(historyTable(),
              (std::vector<std::vector<std::optional<QString>>>{
                  {u"table"_s, u"HISTORY"_s,
                   u"CREATE TABLE HISTORY (id INTEGER PRIMARY KEY, Date TEXT, "
                   u"Bufer TEXT, TypeBufer TEXT, Length TEXT, LowerText TEXT)"_s}}));
    ASSERT_TRUE(store(db, u"new"_s));
    EXPECT_EQ(bufers(), (QStringList{u"Old 1"_s, u"Old 2"_s, u"new"_s}));
}

TEST_F(HistoryDatabaseTest, WhatCannotBeOpenedIsNotUsable)
{
    struct Case {
        const char* name;
        QString path;
    };
    // 4096 bytes of "x" lack the SQLite header, so the file opens as a file but not as a database.
    const QString garbage = m_dir.filePath(u"garbage"_s);
    const QByteArray garbageBytes(4096, 'x');
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(garbageBytes), garbageBytes.size());
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"folder"_s));
    const Case cases[] = {
        {"Folder", m_dir.filePath(u"folder"_s)},
        {"NotADatabase", garbage},
        {"MissingFolder", m_dir.filePath(u"missing/history"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An object that failed to open must still take calls: they give false, an empty list or
        // no row.
        HistoryDatabase db(c.path);
        EXPECT_FALSE(db.isUsable());
        EXPECT_FALSE(store(db, u"text"_s));
        EXPECT_TRUE(db.rowIds().empty());
        EXPECT_TRUE(db.allRows().empty());
        EXPECT_TRUE(db.searchIds(u"t"_s).empty());
        EXPECT_FALSE(db.row(1).has_value());
    }
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed attempt must not have changed or replaced a file that is not a database.
    EXPECT_EQ(file.readAll(), garbageBytes);
}

TEST_F(HistoryDatabaseTest, ALinkOrFifoInPlaceOfTheDatabaseOrItsLogIsNeverOpened)
{
    const QString elsewhere = m_dir.filePath(u"elsewhere"_s);
    {
        // The scope closes this database before its bytes are recorded, so later differences
        // cannot come from its own closing.
        HistoryDatabase other(elsewhere);
        // The link's target is a valid database, so following the link would work without an
        // error; the byte comparison below would reveal a write to it.
        ASSERT_TRUE(store(other, u"not the history"_s));
    }
    const auto fileOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileOf(elsewhere);
    struct Case {
        const char* what;
        QString name;
        // Receives the full path at which to put the link or FIFO and returns whether that worked.
        std::function<bool(const QString&)> make;
    };
    const Case cases[] = {
        {"a link to another database", u"history"_s,
         [&](const QString& at) { return QFile::link(elsewhere, at); }},
        {"a FIFO", u"history"_s,
         [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
        {"a link as the log", u"history-wal"_s,
         [&](const QString& at) { return QFile::link(elsewhere, at); }},
        {"a FIFO as the shared memory", u"history-shm"_s,
         [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
    };
    // In the -wal and -shm cases there is no main file yet, and the listing at the end shows that
    // none may be created beside the planted entry. A plain blocking open of a FIFO waits for its
    // other end, so a wrong open could hang the test instead of failing it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString history = folder.filePath(u"history"_s);
        ASSERT_TRUE(c.make(folder.filePath(c.name)));

        for (const HistoryDatabase::Access access :
             {HistoryDatabase::Access::Write, HistoryDatabase::Access::Read}) {
            HistoryDatabase db(history, access);
            EXPECT_FALSE(db.isUsable());
            EXPECT_FALSE(store(db, u"secret"_s));
        }
        EXPECT_EQ(fileOf(elsewhere), before);
        // QDir leaves out FIFOs unless System is given, so without it the listing would be empty
        // in those cases.
        EXPECT_EQ(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{c.name});
    }
}

TEST_F(HistoryDatabaseTest, StoresTheRowValuesExactly)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.apply(textRow(u"say \"hi\""_s, at(14, 3, 9)), NoLimit));
    ASSERT_TRUE(db.apply(fileRow({u"/tmp/Файл \"1\""_s, u"/tmp/B"_s}, at(0, 0, 0)), NoLimit));
    ASSERT_TRUE(db.apply(textRow(u"ПРИВЕТ\r\nМир"_s, at(23, 59, 59)), NoLimit));

    // typeof tells a length stored as text from a real NULL.
    const auto rows = querySql(path(), u"SELECT id, Date, Bufer, TypeBufer, Length, "
                                       u"typeof(Length), LowerText FROM History ORDER BY id"_s);
    // Length counts the original characters, with a quote as one and CR LF as one: say "hi" is 8
    // although its stored form is longer, and ПРИВЕТ, a line break and Мир give 6 + 1 + 3 = 10. A
    // file row ends every path with CR LF and has no length. Lower-casing reaches Cyrillic too,
    // which SQLite's built-in lower() does not do.
    const std::vector<std::vector<std::optional<QString>>> expected = {
        {u"1"_s, u"05.03.2024 14:03:09"_s, u"say "_s + Token + u"hi"_s + Token, u"CF_TEXT"_s,
         u"8"_s, u"text"_s, u"say "_s + Token + u"hi"_s + Token},
        {u"2"_s, u"05.03.2024"_s, u"/tmp/Файл "_s + Token + u"1"_s + Token + u"\r\n/tmp/B\r\n"_s,
         u"CF_HDROP"_s, std::nullopt, u"null"_s,
         u"/tmp/файл "_s + Token + u"1"_s + Token + u"\r\n/tmp/b\r\n"_s},
        {u"3"_s, u"05.03.2024 23:59:59"_s, u"ПРИВЕТ\r\nМир"_s, u"CF_TEXT"_s, u"10"_s, u"text"_s,
         u"привет\r\nмир"_s},
    };
    EXPECT_EQ(rows, expected);
    // UTF-8 on disk.
    EXPECT_EQ(queryColumn(path(), u"SELECT hex(Bufer) FROM History WHERE id = 3"_s),
              QStringList{QString::fromLatin1(u"ПРИВЕТ\r\nМир"_s.toUtf8().toHex().toUpper())});

    // The text comes back in its stored form, with the token still in place of the quotes.
    EXPECT_EQ(db.row(2), (HistoryEntry{2, u"05.03.2024"_s, expected[1][2].value(), u"CF_HDROP"_s,
                                       std::nullopt}));
    EXPECT_FALSE(db.row(4).has_value());
    EXPECT_EQ(db.rowIds(), (QList<qint64>{1, 2, 3}));
}

TEST_F(HistoryDatabaseTest, TextThatLooksLikeSqlIsStoredLiterally)
{
    HistoryDatabase db(path());
    // Pasted into the SQL text, the quote and bracket would end the statement and the rest would
    // run. The second store would then find no table.
    const QString text = u"Robert'); DROP TABLE History;--"_s;
    ASSERT_TRUE(store(db, text));
    ASSERT_TRUE(store(db, u"'); DELETE FROM History; SELECT ('"_s));
    EXPECT_EQ(bufers(), (QStringList{text, u"'); DELETE FROM History; SELECT ('"_s}));
}

TEST_F(HistoryDatabaseTest, TrimmingToThreeKeepsTheThreeNewestIds)
{
    runSql(path(), CreateStatement);
    for (int id = 10; id <= 13; ++id) {
        // One arg call fills both %1 markers, so id 10 gets the text "row 10".
        runSql(path(), u"INSERT INTO History (id, Bufer) VALUES (%1, 'row %1')"_s.arg(id));
    }
    HistoryDatabase db(path());
    // The new row gets id 14 and makes five rows; the limit of 3 removes 10 and 11.
    ASSERT_TRUE(store(db, u"row 14"_s, 3));
    EXPECT_EQ(ids(), (QStringList{u"12"_s, u"13"_s, u"14"_s}));
}

TEST_F(HistoryDatabaseTest, TrimmingAtTheDefaultLimitDeletesTheOldestRow)
{
    createOlderDatabase(CreateStatement, 1000);
    HistoryDatabase db(path());
    ASSERT_TRUE(store(db, u"one more"_s, 1000));
    // 1000 old rows and one new one make 1001, so exactly id 1 goes and the ids run from 2 to
    // 1001.
    EXPECT_EQ(querySql(path(), u"SELECT count(*), min(id), max(id) FROM History"_s),
              (std::vector<std::vector<std::optional<QString>>>{{u"1000"_s, u"2"_s, u"1001"_s}}));
}

TEST_F(HistoryDatabaseTest, ALimitOfZeroOrLessKeepsEveryRow)
{
    // INT_MIN is the far end of the range, and its negation does not fit in an int.
    for (const int limit : {0, -1, INT_MIN}) {
        SCOPED_TRACE(limit);
        // Fails harmlessly in the first round, when there is no file yet. The inner scope below
        // closes the database before the next round, so no log of the old file is left beside the
        // new one.
        QFile::remove(path());
        {
            HistoryDatabase db(path());
            for (int i = 1; i <= 5; ++i) {
                ASSERT_TRUE(store(db, u"text %1"_s.arg(i), limit));
            }
        }
        EXPECT_EQ(ids().size(), 5);
    }
}

TEST_F(HistoryDatabaseTest, ALowerLimitTrimsToTheNewestRowsAtTheNextStatement)
{
    HistoryDatabase db(path());
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(store(db, u"text %1"_s.arg(i), 100));
    }
    // Eleven rows with a limit of 4: one statement has to remove seven, not just the oldest one.
    ASSERT_TRUE(store(db, u"text 11"_s, 4));
    EXPECT_EQ(ids(), (QStringList{u"8"_s, u"9"_s, u"10"_s, u"11"_s}));
    ASSERT_TRUE(store(db, u"text 12"_s, 1));
    EXPECT_EQ(ids(), QStringList{u"12"_s});
}

TEST_F(HistoryDatabaseTest, TrimmingCountsRowsDeletedByTheBrowser)
{
    HistoryDatabase db(path());
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(store(db, u"text %1"_s.arg(i), 5));
    }
    ASSERT_TRUE(db.apply(DeletedRow{3}, 5));
    // Four rows are left after the deletion, so this one makes five and nothing is trimmed. A cut
    // by id, keeping those above 6 - 5 = 1, would wrongly drop row 1.
    ASSERT_TRUE(store(db, u"text 6"_s, 5));
    EXPECT_EQ(ids(), (QStringList{u"1"_s, u"2"_s, u"4"_s, u"5"_s, u"6"_s}));
    // Now there are six rows, so the oldest, id 1, goes.
    ASSERT_TRUE(store(db, u"text 7"_s, 5));
    EXPECT_EQ(ids(), (QStringList{u"2"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
}

TEST_F(HistoryDatabaseTest, TheSameTextTwiceKeepsOnlyTheNewerRow)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(store(db, u"same"_s, 1000, at(9, 0, 0)));
    // The newer row stays with its own id and time; the older one is deleted rather than updated.
    ASSERT_TRUE(store(db, u"same"_s, 1000, at(9, 0, 7)));
    EXPECT_EQ(querySql(path(), u"SELECT id, Date, Bufer FROM History"_s),
              (std::vector<std::vector<std::optional<QString>>>{
                  {u"2"_s, u"05.03.2024 09:00:07"_s, u"same"_s}}));
}

TEST_F(HistoryDatabaseTest, OnlyTheTwoNewestRowsAreComparedAndExactly)
{
    struct Case {
        const char* name;
        QStringList texts;
        QStringList remaining;
    };
    // In AnotherTextBetween the newest two are "b" and "a", so the first "a" stays. In
    // QuoteAndToken a quote is stored as the token, so it equals a text that is the token itself.
    // In EarlierPairStays the second "y" removes the first, and the last "x" is compared with "y",
    // not with the older "x".
    const Case cases[] = {
        {"AnotherTextBetween", {u"a"_s, u"b"_s, u"a"_s}, {u"a"_s, u"b"_s, u"a"_s}},
        {"CaseDiffers", {u"abc"_s, u"ABC"_s}, {u"abc"_s, u"ABC"_s}},
        {"TrailingBlank", {u"a"_s, u"a "_s}, {u"a"_s, u"a "_s}},
        {"QuoteAndToken", {u"\""_s, Token}, {Token}},
        {"ThreeInARow", {u"x"_s, u"x"_s, u"x"_s}, {u"x"_s}},
        {"EarlierPairStays", {u"x"_s, u"y"_s, u"y"_s, u"x"_s}, {u"x"_s, u"y"_s, u"x"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        {
            HistoryDatabase db(path());
            for (const QString& text : c.texts) {
                ASSERT_TRUE(store(db, text, 1000));
            }
        }
        EXPECT_EQ(bufers(), c.remaining);
    }
}

TEST_F(HistoryDatabaseTest, AFileRowAndAnEqualTextRowCountAsRepeated)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(db.apply(fileRow({u"/tmp/a"_s}, at(9, 0, 0)), 1000));
    // The file row is stored as "/tmp/a" and CR LF, the same text as this one. Type and length
    // play no part in the comparison, so the file row goes, and the length left is 6 + 1 = 7.
    ASSERT_TRUE(store(db, u"/tmp/a\r\n"_s, 1000, at(9, 0, 1)));
    EXPECT_EQ(querySql(path(), u"SELECT id, TypeBufer, Length FROM History"_s),
              (std::vector<std::vector<std::optional<QString>>>{{u"2"_s, u"CF_TEXT"_s, u"7"_s}}));
}

TEST_F(HistoryDatabaseTest, AnEditRewritesTextValuesOnly)
{
    HistoryDatabase db(path());
    ASSERT_TRUE(store(db, u"first"_s, 1000, at(8, 0, 0)));
    ASSERT_TRUE(db.apply(fileRow({u"/tmp/a"_s}, at(8, 0, 1)), 1000));
    ASSERT_TRUE(store(db, u"third"_s, 1000, at(8, 0, 2)));

    ASSERT_TRUE(db.apply(editedRow(1, u"Edited \"One\"\r\n"_s), 1000));
    // Editing a file row keeps its date and its CF_HDROP type, but its length changes from NULL to
    // the text "6".
    ASSERT_TRUE(db.apply(editedRow(2, u"/tmp/B"_s), 1000));
    // An edit of a missing id matches no row, which counts as success and adds nothing.
    ASSERT_TRUE(db.apply(editedRow(99, u"nowhere"_s), 1000));

    EXPECT_EQ(
        querySql(path(), u"SELECT id, Date, Bufer, TypeBufer, Length, LowerText "
                         u"FROM History ORDER BY id"_s),
        (std::vector<std::vector<std::optional<QString>>>{
            {u"1"_s, u"05.03.2024 08:00:00"_s, u"Edited "_s + Token + u"One"_s + Token + u"\r\n"_s,
             u"CF_TEXT"_s, u"13"_s, u"edited "_s + Token + u"one"_s + Token + u"\r\n"_s},
            {u"2"_s, u"05.03.2024 08:00:01"_s, u"/tmp/B"_s, u"CF_HDROP"_s, u"6"_s, u"/tmp/b"_s},
            {u"3"_s, u"05.03.2024 08:00:02"_s, u"third"_s, u"CF_TEXT"_s, u"5"_s, u"third"_s}}));
}

TEST_F(HistoryDatabaseTest, BrowserStatementsAreFollowedByTheDuplicateRule)
{
    struct Case {
        const char* name;
        QString firstText;
        HistoryStatement statement;
        QStringList remainingIds;
    };
    // Rows 1 `firstText`, 2 "b", 3 "c" before each statement.
    const Case cases[] = {
        {"EditMakesTheNewestTwoEqual", u"a"_s, editedRow(2, u"c"_s), {u"1"_s, u"3"_s}},
        {"EditElsewhere", u"a"_s, editedRow(1, u"b"_s), {u"1"_s, u"2"_s, u"3"_s}},
        {"DeleteBringsEqualRowsTogether", u"c"_s, DeletedRow{2}, {u"3"_s}},
        {"DeleteOfAMissingRow", u"c"_s, DeletedRow{7}, {u"1"_s, u"2"_s, u"3"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        HistoryDatabase db(path());
        for (const QString& text : {c.firstText, u"b"_s, u"c"_s}) {
            ASSERT_TRUE(store(db, text));
        }
        ASSERT_TRUE(db.apply(c.statement, NoLimit));
        EXPECT_EQ(ids(), c.remainingIds);
    }
}

TEST_F(HistoryDatabaseTest, SearchMatchesTheLowerCasedStoredForm)
{
    HistoryDatabase db(path());
    const QStringList texts = {
        u"say \"hi\""_s, u"50% off"_s,     u"a_b"_s,  u"axb"_s,
        u"ПРИВЕТ мир"_s, u"Hello World"_s, u"it's"_s, u"/tmp/file\r\n"_s,
    };
    for (const QString& text : texts) {
        ASSERT_TRUE(store(db, text));
    }
    struct Case {
        QString typed;
        QList<qint64> ids;
    };
    // The typed text is lower-cased and its quotes become the token before matching, so "tiravele"
    // finds the row with quotes. "%" and "_" keep their LIKE meaning: "5%f" finds "50% off", and
    // "a_b" also finds "axb". Row ids follow the order of the texts above, from 1 to 8.
    const Case cases[] = {
        {u"\"hi\""_s, {1}},
        {u"\""_s, {1}},
        {u"SAY \"HI"_s, {1}},
        {u"tiravele"_s, {1}},
        {u"50%"_s, {2}},
        {u"5%f"_s, {2}},
        {u"a_b"_s, {3, 4}},
        // "_" stands for any character: "ay" and "av" in the first row match too.
        {u"a_"_s, {1, 3, 4}},
        {u"привет"_s, {5}},
        {u"ПРИВЕТ МИР"_s, {5}},
        {u"hello"_s, {6}},
        {u"o w"_s, {6}},
        {u"'"_s, {7}},
        {u"\r\n"_s, {8}},
        {QString(), {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"missing"_s, {}},
        {u"'; DROP TABLE History; --"_s, {}},
        {u"%' OR '1'='1"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(db.searchIds(c.typed), c.ids);
        QList<qint64> rowIds;
        // The search that returns whole rows must find the same ids in the same order as the one
        // that returns ids alone.
        for (const HistoryEntry& entry : db.search(c.typed)) {
            rowIds.push_back(entry.id);
        }
        EXPECT_EQ(rowIds, c.ids);
    }
    // Eight rows are still there, so the typed SQL fragments were matched as text and not run.
    EXPECT_EQ(ids().size(), texts.size());
}

TEST_F(HistoryDatabaseTest, AFailedStatementSkipsTheDuplicateRuleAndTrimming)
{
    HistoryDatabase db(path());
    for (const QString& text : {u"one"_s, u"two"_s, u"three"_s}) {
        ASSERT_TRUE(store(db, text));
    }
    // The trigger makes SQLite refuse just this one text, so the statement fails while the
    // connection stays usable.
    runSql(path(), u"CREATE TRIGGER refuse BEFORE INSERT ON History WHEN NEW.Bufer = 'refused' "
                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);

    // With a limit of 1, trimming would leave a single row; that all three remain shows that it
    // did not run.
    EXPECT_FALSE(store(db, u"refused"_s, 1));
    EXPECT_EQ(bufers(), (QStringList{u"one"_s, u"two"_s, u"three"_s}));

    // The next statement that succeeds trims as usual, from four rows to two.
    ASSERT_TRUE(store(db, u"four"_s, 2));
    EXPECT_EQ(bufers(), (QStringList{u"three"_s, u"four"_s}));
}

TEST_F(HistoryDatabaseTest, AFailureAfterTheStatementKeepsTheStatement)
{
    HistoryDatabase db(path());
    for (const QString& text : {u"one"_s, u"two"_s}) {
        ASSERT_TRUE(store(db, text));
    }
    // Blocks every deletion while inserts still work, so the new row is stored and the duplicate
    // rule fails after it.
    runSql(path(), u"CREATE TRIGGER keep BEFORE DELETE ON History "
                   u"BEGIN SELECT RAISE(ABORT, 'kept'); END"_s);

    // The duplicate rule fails, so trimming is skipped too.
    EXPECT_TRUE(store(db, u"two"_s, 1));
    EXPECT_EQ(bufers(), (QStringList{u"one"_s, u"two"_s, u"two"_s}));

    runSql(path(), u"DROP TRIGGER keep"_s);
    // Four rows are trimmed to the newest two. The older "two" goes because of the limit, since
    // the duplicate rule now compares "two" with "three".
    ASSERT_TRUE(store(db, u"three"_s, 2));
    EXPECT_EQ(bufers(), (QStringList{u"two"_s, u"three"_s}));
}

TEST_F(HistoryDatabaseTest, AReadingConnectionSeesCommittedRowsAndWritesNothing)
{
    {
        // Read access must not create a missing database, so opening fails and leaves no file.
        HistoryDatabase missing(path(), HistoryDatabase::Access::Read);
        EXPECT_FALSE(missing.isUsable());
        EXPECT_FALSE(QFile::exists(path()));
    }
    HistoryDatabase writer(path());
    HistoryDatabase reader(path(), HistoryDatabase::Access::Read);
    ASSERT_TRUE(reader.isUsable());
    EXPECT_TRUE(reader.rowIds().empty());

    ASSERT_TRUE(store(writer, u"first"_s));
    // The reader was opened before this row was stored and sees it without being opened again.
    EXPECT_EQ(reader.rowIds(), QList<qint64>{1});
    EXPECT_EQ(reader.row(1)->storedText, u"first"_s);

    EXPECT_FALSE(store(reader, u"from the reader"_s));
    EXPECT_EQ(bufers(), QStringList{u"first"_s});
}

} // namespace
