#include "ClipboardManager.h"

#include "app/Session.h"
#include "app/StartMode.h"
#include "history/HistoryWorker.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakePlatform.h"
#include "ui/options/OptionsCommit.h"
#include "ui/options/OptionsForm.h"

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
    EXPECT_EQ(manager->slots().slot(newest).text.size(), large.size());
}

// A history database that cannot be opened, because a folder stands where its file would be,
// leaves the history out for this run only: the user's choice is shown and saved as it was.
TEST(ClipboardManagerWithoutHistory, RecordsNoHistoryThisRunAndKeepsTheSavedChoice)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"prog"_s)));
    platform::fake::FakePlatform fake{root.path()};
    app::Session session{fake.platform, app::StartMode::Normal, root.filePath(u"prog/veltrane"_s)};
    session.start();
    app::AppState& state = session.state();
    state.settings.setValue(app::Option::CaptureDelay, 0);
    ASSERT_TRUE(state.settings.isOn(app::Option::SaveHistory));
    ASSERT_TRUE(QDir().mkpath(state.dataFile(u"history"_s)));

    ClipboardManager manager(fake.platform, session);
    EXPECT_TRUE(state.historyUnavailable);
    EXPECT_FALSE(state.recordsHistory());
    EXPECT_TRUE(state.settings.isOn(app::Option::SaveHistory));

    // A copy still becomes a slot.
    manager.start();
    QSignalSpy handled(&manager.capture(), &capture::CapturePipeline::changeHandled);
    fake.clipboard.setContentFromOtherProgram(
        {{platform::format::UnicodeText, platform::encodeUnicodeText(u"kept in a slot"_s)}});
    ASSERT_TRUE(handled.count() > 0 || handled.wait(5000));
    ASSERT_EQ(manager.slots().usedCount(), 1);
    EXPECT_EQ(manager.slots().slot(1).text, u"kept in a slot"_s);

    // The options dialog shows the saved choice, and its OK writes it back unchanged.
    const ui::options::OptionsForm form = ui::options::loadOptionsToForm(state);
    EXPECT_TRUE(form.isOn(ui::options::OptionSwitch::SaveHistory));
    ui::options::OptionsCommit commit(session, fake.autostart, &manager.history());
    ASSERT_EQ(commit.apply(form).stop, ui::options::CommitStop::Done);
    app::Settings written;
    app::loadOptionFile(state.dataFile(u"option"_s), written);
    EXPECT_TRUE(written.isOn(app::Option::SaveHistory));
    EXPECT_TRUE(state.historyUnavailable);
}

} // namespace
