#include "ProgramWindowsTest.h"
#include "capture/ClipSlot.h"
#include "capture/SlotFiles.h"
#include "capture/SnapshotFile.h"
#include "harness/ClipboardCycler.h"
#include "harness/ProcessMemory.h"
#include "harness/SoakContent.h"
#include "platform/ClipboardEncoding.h"
#include "platform/ClipboardFormat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <iostream>
#include <random>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

constexpr int HistoryLimit = 400;
// How long one content may take before the run counts as stuck: a large text on a busy machine.
constexpr int ContentWaitMs = 60000;

// The state files a data folder may hold; anything else is a leftover, such as the temporary
// file of a write that never finished.
const QRegularExpression StateFileName(
    u"^(cp\\.(r\\.|sl\\.)?([0-9]|1[0-4])|id|option|options|formats|history(-wal|-shm)?)$"_s);

// The real program under a long run of clipboard changes made by another program, and killed
// in the middle of them.
class SoakTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(filesFolder()));
        for (const QString& name : soakFileNames())
            ASSERT_TRUE(writeFile(filesFolder() + u'/' + name, name.toUtf8()));
        // A history limit the run goes far beyond, no capture delay so the run goes at the
        // program's own pace, and no update checks.
        ASSERT_TRUE(QDir().mkpath(defaultDataFolder()));
        ASSERT_TRUE(writeFile(dataFile(u"option"_s),
                              "[ololo]\r\n5=0\r\n7=" + QByteArray::number(HistoryLimit) +
                                  "\r\n11=0\r\n[update]\r\nserver=\r\n"));
    }

    void TearDown() override
    {
        m_cycler.reset();
        ProgramWindowsTest::TearDown();
    }

    QString filesFolder() { return sandbox().path(u"soak files"_s); }

    ClipboardCycler& cycle(int first, int count)
    {
        m_cycler = std::make_unique<ClipboardCycler>(environment(), filesFolder(), first, count);
        EXPECT_TRUE(m_cycler->started()) << m_cycler->describe();
        return *m_cycler;
    }

    // Runs an SQL text with the sqlite3 tool and gives its output, trimmed. It waits while the
    // program holds the database locked.
    QString sql(const QString& statements) const
    {
        const ToolResult result =
            tools().run(u"sqlite3"_s, {u"-cmd"_s, u".timeout %1"_s.arg(DefaultWaitMs),
                                       dataFile(u"history"_s), statements});
        EXPECT_TRUE(result.ok()) << result.describe();
        return QString::fromUtf8(result.out).trimmed();
    }

    int historyRows() const { return sql(u"SELECT count(*) FROM History"_s).toInt(); }

    // The history database is sound and keeps no more than the limit, and only texts and file
    // lists of the run.
    void expectSoundHistory()
    {
        EXPECT_EQ(sql(u"PRAGMA integrity_check"_s), u"ok"_s);
        EXPECT_LE(historyRows(), HistoryLimit);
        EXPECT_EQ(sql(u"SELECT count(*) FROM History WHERE NOT ((TypeBufer = 'CF_TEXT' AND "
                      u"Bufer LIKE 'soak %') OR TypeBufer = 'CF_HDROP')"_s),
                  u"0"_s);
    }

    // A record file present in the folder holds a whole entry of the run, or none at all.
    void expectWholeRecord(int n)
    {
        const QString name = u"cp.r."_s + QString::number(n);
        const auto bytes = readFile(dataFile(name));
        if (!bytes)
            return;
        const capture::ClipSlot slot = capture::decodeSlotRecord(*bytes);
        if (slot.kind == capture::SlotKind::Text) {
            EXPECT_TRUE(soakTextIndex(slot.text).has_value())
                << name << ": " << slot.text.left(200);
        } else if (slot.kind != capture::SlotKind::FileList) {
            EXPECT_TRUE(slot.text.isEmpty()) << name << ": " << slot.text.left(200);
        }
    }

    // A list file present in the folder is a whole list of the run.
    void expectWholeList(int n)
    {
        const QString name = u"cp.sl."_s + QString::number(n);
        if (const auto bytes = readFile(dataFile(name))) {
            EXPECT_TRUE(isSoakFileList(capture::decodeSlotList(*bytes), filesFolder()))
                << name << ": " << bytes->toStdString();
        }
    }

    // A snapshot file present in the folder is complete: every record it announces is there.
    void expectWholeSnapshot(int n)
    {
        const QString name = u"cp."_s + QString::number(n);
        const auto bytes = readFile(dataFile(name));
        if (!bytes)
            return;
        const capture::SnapshotRecords records = capture::parseSnapshot(*bytes);
        EXPECT_FALSE(records.isEmpty()) << name;
        EXPECT_EQ(capture::serializeSnapshot(records), *bytes) << name << " is cut short";
    }

    // What a crash may leave: every record and snapshot file is whole, whatever its number.
    void expectNoHalfFiles()
    {
        for (int n = 0; n <= capture::SlotCount + 2; ++n) {
            expectWholeRecord(n);
            expectWholeList(n);
            expectWholeSnapshot(n);
        }
    }

    // The slots as the program keeps them: slots 1 to `used` each with its three files in
    // agreement, no file of a slot beyond them, and no file of any other kind. With `used` not
    // given, the slots present are counted; the count file may then name more, as after a load
    // that dropped a slot, since the next load counts them again.
    void expectConsistentSlots(std::optional<int> expectedCount = std::nullopt)
    {
        int used = 0;
        while (used < capture::SlotCount &&
               QFile::exists(dataFile(u"cp.r."_s + QString::number(used + 1))))
            ++used;
        const int counted = capture::decodeIdFile(dataFileContent(u"id"_s));
        if (expectedCount) {
            EXPECT_EQ(used, *expectedCount);
            EXPECT_EQ(dataFileContent(u"id"_s), capture::encodeIdFile(*expectedCount));
        } else {
            EXPECT_GE(counted, used);
        }
        for (int n = 1; n <= capture::SlotCount; ++n) {
            SCOPED_TRACE("slot " + std::to_string(n));
            const QString number = QString::number(n);
            const auto record = readFile(dataFile(u"cp.r."_s + number));
            const auto snapshot = readFile(dataFile(u"cp."_s + number));
            const auto list = readFile(dataFile(u"cp.sl."_s + number));
            if (n > used) {
                EXPECT_FALSE(record || snapshot || list);
                continue;
            }
            ASSERT_TRUE(record.has_value());
            ASSERT_TRUE(snapshot.has_value());
            expectWholeRecord(n);
            expectWholeList(n);
            expectWholeSnapshot(n);
            const capture::ClipSlot slot = capture::decodeSlotRecord(*record);
            const capture::SnapshotRecords formats = capture::parseSnapshot(*snapshot);
            const auto stored = [&](platform::FormatId id) -> std::optional<QByteArray> {
                for (const platform::ClipboardFormat& format : formats) {
                    if (format.id == id)
                        return format.bytes;
                }
                return std::nullopt;
            };
            if (slot.kind == capture::SlotKind::Text) {
                EXPECT_FALSE(list.has_value());
                const auto text = stored(platform::format::UnicodeText);
                ASSERT_TRUE(text.has_value());
                EXPECT_EQ(platform::decodeUnicodeText(*text), slot.text);
            } else {
                ASSERT_EQ(slot.kind, capture::SlotKind::FileList);
                ASSERT_TRUE(list.has_value());
                const auto files = stored(platform::format::FileList);
                ASSERT_TRUE(files.has_value());
                EXPECT_EQ(platform::decodeFileList(*files), capture::decodeSlotList(*list));
            }
        }
        const QStringList names = QDir(defaultDataFolder()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names)
            EXPECT_TRUE(StateFileName.match(name).hasMatch()) << "leftover file " << name;
    }

    // The newest slot's entry.
    capture::ClipSlot newestSlot() const
    {
        const int used = capture::decodeIdFile(dataFileContent(u"id"_s));
        if (used < 1)
            return {};
        return capture::decodeSlotRecord(dataFileContent(u"cp.r."_s + QString::number(used)));
    }

    std::unique_ptr<ClipboardCycler> m_cycler;
};

TEST_F(SoakTest, TenThousandChangesKeepMemorySlotsAndHistoryInShape)
{
    constexpr int Contents = 10000;
    const int last = Contents - 1;
    ASSERT_EQ(soakKind(last), SoakKind::Text);

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ProgramProcess& instance = *m_instance;
    ClipboardCycler& cycler = cycle(0, Contents);

    // Memory is sampled when the slots hold short entries only: at least 62 contents after each
    // large text (every 500th content, at 250), so its slot has been pushed out by twelve newer
    // ones.
    constexpr int SampleEvery = 125;
    QList<long long> samples;
    int read = 0;
    for (int expected = 0; expected < Contents; ++expected) {
        const auto report = cycler.next(ContentWaitMs);
        ASSERT_TRUE(report.has_value()) << "stuck after content " << expected - 1;
        ASSERT_EQ(report->index, expected);
        read += report->read ? 1 : 0;
        if (expected % SampleEvery == SampleEvery / 2) {
            const auto memory = proportionalMemoryKb(instance.pid());
            ASSERT_TRUE(memory.has_value()) << "the program is gone: " << instance.describe();
            samples.append(*memory);
        }
    }
    ASSERT_TRUE(instance.isRunning()) << instance.describe();
    std::cout << "contents read: " << read << " of " << Contents << "\nmemory (kB):";
    for (const long long kb : samples)
        std::cout << ' ' << kb;
    std::cout << std::endl;

    // Everything but the images is read by the program (they are listed, never fetched).
    EXPECT_GE(read, Contents * 8 / 10);
    // The lowest memory of the second quarter (the history is full by then) against that of
    // the last. Between large texts the allocator holds on to freed buffers for a while, and
    // more the larger the largest text so far was: single samples swing by some 40 MB, and the
    // lowest of a quarter by up to 9 MB with no trend from run to run. A leak raises every
    // sample: one of 3.3 kB per change, two short texts' worth, adds the 16 MB allowed over the
    // 5000 changes between the quarters, and one of any large text far more.
    const auto lowest = [&](qsizetype quarter) {
        return std::ranges::min(samples.mid(quarter * samples.size() / 4, samples.size() / 4));
    };
    EXPECT_LE(lowest(3) - lowest(1), 16 * 1024) << "memory grows";

    ASSERT_TRUE(waitUntil([&] { return newestSlot().text == soakText(last); }))
        << "count file: " << dataFileContent(u"id"_s)
        << ", newest slot: " << newestSlot().text.left(200);
    // The history writes a change half a second later; the last one is the newest row.
    ASSERT_TRUE(waitUntil([&] {
        return sql(u"SELECT Bufer FROM History ORDER BY id DESC LIMIT 1"_s) ==
               soakText(last).trimmed();
    }));
    EXPECT_EQ(historyRows(), HistoryLimit);
    expectSoundHistory();
    expectConsistentSlots(capture::SlotCount);

    m_cycler.reset();
    ASSERT_NO_FATAL_FAILURE(stop(instance));
    expectConsistentSlots(capture::SlotCount);
    EXPECT_EQ(historyRows(), HistoryLimit);
}

TEST_F(SoakTest, KilledAtAnyMomentItRestartsWithWholeSlotsAndASoundHistory)
{
    constexpr int Kills = 9;
    constexpr int ContentsPerRun = 300;
    bool seedGiven = false;
    const unsigned given = qEnvironmentVariable("VELTRANE_SOAK_SEED").toUInt(&seedGiven);
    const unsigned seed = seedGiven ? given : std::random_device()();
    std::cout << "seed (VELTRANE_SOAK_SEED): " << seed << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The kill comes after a number of contents, then a little later, so it can fall anywhere
    // in the handling of a change, the writing of a large text's files included.
    std::uniform_int_distribution<int> contentsBeforeKill(1, 150);
    std::uniform_int_distribution<int> delayMs(0, 40);

    for (int run = 0; run <= Kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Up with its tray icon, the slots have been loaded.
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ProgramProcess& instance = *m_instance;
        // Every start but the first follows a kill.
        if (run > 0) {
            expectConsistentSlots();
            expectSoundHistory();
        }
        if (HasFailure() || run == Kills) {
            m_cycler.reset();
            ASSERT_NO_FATAL_FAILURE(stop(instance));
            break;
        }

        // Each run's contents include a large text, 50 contents in.
        ClipboardCycler& cycler = cycle(run * 500 + 200, ContentsPerRun);
        const int kill = contentsBeforeKill(random);
        for (int done = 0; done < kill; ++done)
            ASSERT_TRUE(cycler.next(ContentWaitMs).has_value()) << "stuck";
        QThread::msleep(static_cast<unsigned long>(delayMs(random)));
        instance.kill();
        ASSERT_TRUE(instance.waitForExit()) << instance.describe();
        m_cycler.reset();
        expectNoHalfFiles();
        // The killed instance's tray icon has gone before the next one is looked for.
        ASSERT_TRUE(waitUntil([&] { return visibleProgramWindows() == 0; }));
    }
}

} // namespace
} // namespace veltrane::e2e
