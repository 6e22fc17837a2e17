/*
 * Opens one options dialog repeatedly, under three hotkey mechanisms and two languages, and asks a
 * shared helper for text faults on the Main, Hotkeys and System pages. The mechanism and language
 * are set before each opening, and the dialog is cancelled once its pages are checked, so the next
 * round starts from a new opening. An empty fault list passes; otherwise the joined faults appear
 * in the failure message.
 */
#include "../common/Languages.h"
#include "../common/SessionWorld.h"
#include "../common/TextFit.h"
#include "ui/options/OptionsDialog.h"
#include "ui/options/OptionsMessages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::options::OptionsPage;

namespace {

class NoMessages final : public ui::options::OptionsMessages {
public:
    void showError(QWidget*, const QString&) override {}
};

class OptionsTextFitTest : public ::testing::Test, protected test::SessionWorld {
protected:
    platform::fake::FakeFolderPicker picker;
    NoMessages messages;
    // Declared last because members are built in order: the picker and messages must exist before
    // the dialog is given them, and are destroyed after it.
    ui::options::OptionsDialog dialog{
        {session, fake.platform, fake.hotkeys, nullptr, picker, drag, messages}};
};

// Every page, with each way the desktop may take the hotkeys, in both languages.
TEST_F(OptionsTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    using platform::HotkeyMechanism;
    for (const HotkeyMechanism mechanism :
         {HotkeyMechanism::KeyGrabs, HotkeyMechanism::DesktopShortcuts, HotkeyMechanism::None}) {
        fake.hotkeys.setMechanism(mechanism);
        // Each language twice over: the second opening lays out again captions that the first
        // one wrapped.
        for (const app::Language language : {app::Language::English, app::Language::Russian,
                                             app::Language::Russian, app::Language::English}) {
            test::showInLanguage(session.state(), language);
            dialog.open();
            for (const OptionsPage page :
                 {OptionsPage::Main, OptionsPage::Hotkeys, OptionsPage::System}) {
                dialog.showPage(page);
                EXPECT_EQ(test::textFaults(dialog).join(u'\n').toStdString(), "")
                    << "language " << app::storedNumber(language) << ", page "
                    << static_cast<int>(page);
            }
            dialog.cancel();
        }
    }
}

} // namespace
