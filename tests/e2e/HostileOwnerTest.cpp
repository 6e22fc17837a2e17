#include "harness/HostileOwner.h"

#include "ProgramWindowsTest.h"
#include "harness/ProcessMemory.h"

#include <QDir>
#include <QRegularExpression>

#include <memory>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// The program against clipboard owners that misbehave on purpose. Whatever the owner does, the
// program keeps answering its hotkeys, keeps its memory, writes no half file, stores nothing the
// owner did not give whole, and captures the next ordinary copy.
class HostileOwnerTest : public ProgramWindowsTest {
protected:
    // Far above what a capture of the largest format allowed costs (32 MB by default), far below
    // what the owners offer; also under a sanitizer, which keeps freed blocks a while.
    static constexpr long long MemoryGrowthBoundKb = 160 * 1024;

    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram());
        m_instance = instances().value(0);
        ASSERT_NO_FATAL_FAILURE(copyText("before the owner"));
        m_memoryBeforeKb = memoryKb();
        ASSERT_GT(m_memoryBeforeKb, 0);
    }

    HostileOwner& takeClipboard(const QStringList& arguments)
    {
        m_owner = std::make_unique<HostileOwner>(arguments, environment());
        EXPECT_TRUE(m_owner->isReady()) << arguments.join(u' ').toStdString();
        return *m_owner;
    }

    // The hotkey brings the main window up while the owner is still busy with the program.
    void hotkeyAnswers()
    {
        ASSERT_FALSE(mainWindowShown());
        ASSERT_TRUE(tools().key(u"ctrl+shift+s"_s).ok());
        ASSERT_TRUE(waitUntil([&] { return mainWindowShown(); }));
    }

    // An owner whose transfer never ends is cut off by the read's limits.
    void survivesEndlessTransfer(const QString& mode)
    {
        takeClipboard({mode});
        ASSERT_NO_FATAL_FAILURE(hotkeyAnswers());
        ASSERT_NO_FATAL_FAILURE(copyText("after the " + mode.toUtf8()));
        EXPECT_LT(memoryKb() - m_memoryBeforeKb, MemoryGrowthBoundKb);
        ASSERT_NO_FATAL_FAILURE(nothingHalfWritten("after the " + mode.toUtf8()));
    }

    // Every state file is whole: no temporary file is left, and the slots hold the entries that
    // were copied whole before, the owner's content among none of them.
    void nothingHalfWritten(const QByteArray& newest)
    {
        static const QRegularExpression Temporary(u"\\.[A-Za-z0-9]{6}$"_s);
        for (const QString& name : QDir(defaultDataFolder()).entryList(QDir::Files))
            EXPECT_FALSE(Temporary.match(name).hasMatch()) << name.toStdString();
        EXPECT_EQ(newestSlotText(), newest);
        EXPECT_FALSE(historyTexts().contains(u"hostile text"_s));
    }

    long long memoryKb() const { return proportionalMemoryKb(m_instance).value_or(-1); }

    pid_t m_instance = 0;
    long long m_memoryBeforeKb = 0;
    std::unique_ptr<HostileOwner> m_owner;
};

TEST_F(HostileOwnerTest, AGigabyteTextIsRefusedBeforeAnyOfItIsTaken)
{
    HostileOwner& owner = takeClipboard({u"huge"_s, QString::number(1LL << 30)});
    ASSERT_TRUE(waitUntil([&] { return owner.lists() >= 1; }));
    ASSERT_NO_FATAL_FAILURE(hotkeyAnswers());
    // The announced size alone refuses the text: it is never taken whole.
    EXPECT_EQ(owner.answers(), 0);
    EXPECT_LT(memoryKb() - m_memoryBeforeKb, MemoryGrowthBoundKb);
    ASSERT_NO_FATAL_FAILURE(nothingHalfWritten("before the owner"));
    ASSERT_NO_FATAL_FAILURE(copyText("after the huge text"));
}

// Chunks without end after a small announced size: cut off at the format's size limit.
TEST_F(HostileOwnerTest, ATransferLargerThanItsAnnouncementIsCutOffAtTheSizeLimit)
{
    survivesEndlessTransfer(u"liar"_s);
}

// One byte every 100 ms: cut off at the read's deadline.
TEST_F(HostileOwnerTest, ATricklingTransferIsCutOffAtTheDeadline)
{
    survivesEndlessTransfer(u"trickle"_s);
}

TEST_F(HostileOwnerTest, FormatsThatEachAnswerLateFreezeNothing)
{
    // Thirty formats, each answered four seconds after the one before: two minutes in all.
    HostileOwner& owner = takeClipboard({u"slow"_s, u"30"_s, u"4000"_s});
    ASSERT_TRUE(waitUntil([&] { return owner.lists() >= 1; }));
    ASSERT_NO_FATAL_FAILURE(hotkeyAnswers());
    // The owner was still sitting on the first format it was asked for.
    EXPECT_EQ(owner.answers(), 0);
    ASSERT_NO_FATAL_FAILURE(copyText("after the slow owner"));
    ASSERT_NO_FATAL_FAILURE(nothingHalfWritten("after the slow owner"));
}

TEST_F(HostileOwnerTest, TwentyThousandFormatNamesLeaveTheFormatTableSmall)
{
    takeClipboard({u"names"_s, u"20000"_s});
    ASSERT_NO_FATAL_FAILURE(hotkeyAnswers());
    // The owner's text is a whole entry and is captured; only a few of its names are kept.
    ASSERT_TRUE(waitUntil([&] { return newestSlotText() == "hostile text"; }));
    const QByteArray table = dataFileContent(u"formats"_s);
    EXPECT_LE(table.count("\r\n"), 40) << table.toStdString();
    ASSERT_NO_FATAL_FAILURE(copyText("after the names"));
    // A second capture from the same kind of owner (a history row, no new slot: the text is a
    // slot already) adds no more than its share.
    takeClipboard({u"names"_s, u"20000"_s});
    ASSERT_TRUE(waitUntil([&] { return historyTexts().count(u"hostile text"_s) == 2; }));
    EXPECT_LE(dataFileContent(u"formats"_s).count("\r\n"), 80);
}

TEST_F(HostileOwnerTest, AHintThatNeverAnswersCountsAsSecret)
{
    takeClipboard({u"silent-hint"_s});
    ASSERT_NO_FATAL_FAILURE(hotkeyAnswers());
    ASSERT_NO_FATAL_FAILURE(copyText("after the silent hint"));
    ASSERT_NO_FATAL_FAILURE(nothingHalfWritten("after the silent hint"));
    for (const QString& name : QDir(defaultDataFolder()).entryList(QDir::Files))
        EXPECT_FALSE(dataFileContent(name).contains("hostile text")) << name.toStdString();
}

} // namespace
} // namespace veltrane::e2e
