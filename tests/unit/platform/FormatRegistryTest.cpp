#include "platform/FormatRegistry.h"

#include "app/FormatTableFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using veltrane::platform::FormatId;
using veltrane::platform::FormatRegistry;

TEST(FormatRegistry, IdsAreStableAcrossRestartsAndTables)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(u"formats"_s);
    const QStringList names{u"text/html"_s, u"image/png"_s, u"application/x-custom"_s};
    QList<FormatId> first;
    {
        FormatRegistry registry;
        veltrane::app::useFormatTableFile(registry, table);
        for (const QString& name : names)
            first.append(*registry.idFor(name));
        ASSERT_TRUE(registry.saveNewNames());
    }
    for (const FormatId id : first)
        EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(QSet<FormatId>(first.cbegin(), first.cend()).size(), names.size());

    // A restart reads the same numbers back, in whatever order the names come.
    FormatRegistry restarted;
    veltrane::app::useFormatTableFile(restarted, table);
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        EXPECT_EQ(restarted.idFor(names[i]), first[i]);
    EXPECT_EQ(restarted.nameOf(first[1]), u"image/png"_s);
    EXPECT_FALSE(restarted.nameOf(0xBFFF).has_value());

    // A table made elsewhere without a file hands out the same numbers.
    FormatRegistry elsewhere;
    EXPECT_EQ(elsewhere.idFor(names[2]), first[2]);
}

TEST(FormatRegistry, ClashesAndDamagedTablesKeepOneNamePerId)
{
    FormatRegistry registry;
    const FormatId html = *registry.idFor(u"text/html"_s);
    // A table that gives the same number to another name, or nonsense, changes nothing known.
    registry.merge(QByteArray::number(html) + " text/other\r\n"
                                              "12 text/low\r\n"
                                              "notanumber text/x\r\n"
                                              "49999\r\n"
                                              "49998 text/html\r\n");
    EXPECT_EQ(registry.nameOf(html), u"text/html"_s);
    EXPECT_FALSE(registry.nameOf(12).has_value());
    EXPECT_FALSE(registry.nameOf(49998).has_value());
    // The name that lost the clash gets a number of its own when it is met.
    const FormatId other = *registry.idFor(u"text/other"_s);
    EXPECT_NE(other, html);
    EXPECT_EQ(registry.nameOf(other), u"text/other"_s);
}

TEST(FormatRegistry, NamesATableLineCannotHoldAreNotWritten)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(u"formats"_s);
    // Names another program may offer: one that would plant a line of its own, one whose end a
    // reader trims away, and a plain one.
    const QString planted = u"text/x-a\n49999 text/html"_s;
    const QString trailing = u"text/x-b "_s;
    FormatId plantedId = 0;
    FormatId trailingId = 0;
    FormatId plainId = 0;
    {
        FormatRegistry registry;
        veltrane::app::useFormatTableFile(registry, table);
        plantedId = *registry.idFor(planted);
        trailingId = *registry.idFor(trailing);
        plainId = *registry.idFor(u"text/x-c"_s);
        ASSERT_TRUE(registry.saveNewNames());
        // For this run every name has its id.
        EXPECT_EQ(registry.nameOf(plantedId), planted);
        EXPECT_EQ(registry.nameOf(trailingId), trailing);
    }

    FormatRegistry restarted;
    veltrane::app::useFormatTableFile(restarted, table);
    EXPECT_FALSE(restarted.nameOf(49999).has_value());
    EXPECT_FALSE(restarted.nameOf(plantedId).has_value());
    EXPECT_FALSE(restarted.nameOf(trailingId).has_value());
    EXPECT_EQ(restarted.nameOf(plainId), u"text/x-c"_s);
}

// Once every id of the range names a format, a new name gets none instead of another's id.
TEST(FormatRegistry, ANewNameAfterTheRangeIsFullGetsNoId)
{
    FormatRegistry registry;
    QHash<QString, FormatId> ids;
    for (int n = 0; n < 0x4000; ++n) {
        const QString name = u"application/x-type-%1"_s.arg(n);
        const auto id = registry.idFor(name);
        ASSERT_TRUE(id.has_value()) << n;
        ids.insert(name, *id);
    }
    EXPECT_EQ(QSet<FormatId>(ids.cbegin(), ids.cend()).size(), 0x4000);
    EXPECT_FALSE(registry.idFor(u"application/x-one-too-many"_s).has_value());
    // Known names keep their ids.
    EXPECT_EQ(registry.idFor(u"application/x-type-7"_s), ids.value(u"application/x-type-7"_s));
}

// New names are written together, once, and a batch without one writes nothing.
TEST(FormatRegistry, TheTableIsWrittenOnceForEachBatchOfNewNames)
{
    FormatRegistry registry;
    QList<QByteArray> writes;
    registry.setTableWriter([&](const QByteArray& table) {
        writes.append(table);
        return true;
    });
    registry.idFor(u"text/html"_s);
    registry.idFor(u"image/png"_s);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_TRUE(registry.saveNewNames());
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].count("\r\n"), 2);

    registry.idFor(u"text/html"_s);
    EXPECT_TRUE(registry.saveNewNames());
    EXPECT_EQ(writes.size(), 1);
}
