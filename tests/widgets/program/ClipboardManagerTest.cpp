#include "ClipboardManager.h"

#include "app/Session.h"
#include "app/StartMode.h"
#include "history/HistoryWorker.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;

namespace {

// The clipboard manager of a normal start over fakes, capturing every change at once.
class ClipboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"prog"_s)));
        session.start();
        session.state().settings.setValue(app::Option::CaptureDelay, 0);
        session.state().settings.setValue(app::Option::SaveHistory, 1);
        manager = std::make_unique<ClipboardManager>(fake.platform, session);
    }

    // Another program copies `text`; returns the trims counted once the change is handled and
    // once the history has stored the row.
    std::pair<int, int> trimsAroundCopy(const QString& text)
    {
        QSignalSpy handled(&manager->capture(), &capture::CapturePipeline::changeHandled);
        QSignalSpy stored(&manager->history(), &history::HistoryWorker::changed);
        const int before = fake.memoryTrimmer.trimCount();
        fake.clipboard.setContentFromOtherProgram(
            {{platform::format::UnicodeText, platform::encodeUnicodeText(text)}});
        EXPECT_TRUE(handled.count() > 0 || handled.wait(5000));
        const int afterCapture = fake.memoryTrimmer.trimCount() - before;
        EXPECT_TRUE(stored.count() > 0 || stored.wait(5000));
        return {afterCapture, fake.memoryTrimmer.trimCount() - before - afterCapture};
    }

    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    app::Session session{fake.platform, app::StartMode::Normal, root.filePath(u"prog/veltrane"_s)};
    std::unique_ptr<ClipboardManager> manager;
};

TEST_F(ClipboardManagerTest, ALargeEntryGivesItsFreedMemoryBackAfterCaptureAndHistoryWrite)
{
    EXPECT_EQ(trimsAroundCopy(u"a short text"_s), std::make_pair(0, 0));
    const QString large(ClipboardManager::LargeEntry, u'x');
    EXPECT_EQ(trimsAroundCopy(large), std::make_pair(1, 1));
    const int newest = manager->slots().usedCount();
    EXPECT_EQ(manager->slots().record(newest).text.size(), large.size());
}

} // namespace
