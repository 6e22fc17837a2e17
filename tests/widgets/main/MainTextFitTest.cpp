/*
 * Shows the main window in each language and expects test::textFaults to report nothing. It goes
 * through the empty window with and without a tray first, then fills the slots and checks both
 * languages again.
 */
#include "../common/Languages.h"
#include "../common/SessionWorld.h"
#include "../common/TextFit.h"
#include "ui/main/MainWindow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;

namespace {

class MainTextFitTest : public ::testing::Test, protected test::SessionWorld {};

// With and without a tray (the label then says why the window stays), with slots full and
// empty, in both languages.
TEST_F(MainTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    ui::MainWindow window{{session.state(), session, slots, pipeline, fake.platform, drag, focus}};
    // With a tray the label would otherwise not be on show, and its text would go unchecked.
    window.setNewVersionShown(true);
    window.showWindow();
    for (const bool tray : {true, false}) {
        fake.tray.setAvailable(tray);
        for (const app::Language language : test::EveryLanguage) {
            test::showInLanguage(session.state(), language);
            window.setLanguage();
            EXPECT_EQ(test::textFaults(window).join(u'\n').toStdString(), "")
                << "language " << app::storedNumber(language) << (tray ? ", tray" : ", no tray");
        }
    }
    // Twelve copies fill the slots 1 to 12. The loop above ended with the tray off, so this round
    // runs without one.
    for (int n = 1; n <= 12; ++n)
        copyText(u"A copied line of text number %1 that is longer than a slot"_s.arg(n));
    for (const app::Language language : test::EveryLanguage) {
        test::showInLanguage(session.state(), language);
        window.setLanguage();
        EXPECT_EQ(test::textFaults(window).join(u'\n').toStdString(), "")
            << "language " << app::storedNumber(language) << ", twelve slots";
    }
}

} // namespace
