/*
 * Opens a text slot and a file list slot in the editor under language settings 0 and 1, and asks
 * textFaults() for texts that do not show whole. SessionWorld supplies the clipboard, slots and
 * settings in memory.
 */
#include "../common/SessionWorld.h"
#include "../common/TextFit.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakePlatform.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/editor/EditorWindow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::editor::EditorWindow;

namespace {

// Answers without a user: saving is cancelled, replacing is refused and errors are dropped.
class NoDialogs final : public ui::editor::EditorDialogs {
public:
    std::optional<SaveChoice> askSaveFile(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    bool confirmReplace(QWidget*, const QString&) override { return false; }
    void showError(QWidget*, const QString&) override {}
};

// SessionWorld is a base and so is built before the members, which lets the editor be constructed
// with its state and slots.
class EditorTextFitTest : public ::testing::Test, protected test::SessionWorld {
protected:
    platform::fake::FakeFolderPicker picker;
    NoDialogs dialogs;
    EditorWindow editor{
        {session.state(), slots, link, fake.platform, picker, drag, focus, dialogs}};
};

// The text page and the files page, with hints on, in both languages.
TEST_F(EditorTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    // The text lands in slot 1 and the file list, captured next, in slot 2.
    copyText(u"first line\nsecond line"_s);
    fake.clipboard.setContentFromOtherProgram(
        {{platform::format::FileList, platform::encodeFileList({u"/home/u/a.txt"_s})}});
    pipeline.captureNow();
    for (const int language : {0, 1}) {
        session.state().settings.language = language;
        for (const int slot : {1, 2}) {
            editor.openSlot(slot);
            // The faults are joined into one string, so a failure prints the full list of them.
            EXPECT_EQ(test::textFaults(editor).join(u'\n').toStdString(), "")
                << "language " << language << ", page " << static_cast<int>(editor.currentPage());
        }
    }
}

} // namespace
