/*
 * Builds and shows a rename window once per language and expects textFaults to report no text that
 * does not fit. The services are fakes or empty callbacks, as nothing is renamed or opened here.
 */
#include "../../unit/common/TextLanguage.h"
#include "../common/TextFit.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeServices.h"
#include "ui/common/DragState.h"
#include "ui/common/Translation.h"
#include "ui/rename/RenameWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::rename;
using namespace veltrane::ui::renamer;

namespace {

// Every text of the renamer shows whole, in both languages.
TEST(RenameTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    QTemporaryDir files;
    QTemporaryDir preview;
    QFile file(files.filePath(u"photo.jpg"_s));
    // The file has to exist on disk, because the window leaves missing paths out of its list.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ui::DragState drag;
    platform::fake::FakeDesktop desktop;
    platform::fake::FakeClipboard clipboard;
    for (const app::Language language : test::EveryLanguage) {
        // Built anew in each round, since the window takes the services by move. The language is
        // set before the window is built, so its first layout already uses the right texts.
        RenameWindowServices services{
            drag,
            desktop,
            &clipboard,
            [](const QString&) {},
            [](const QUrl&) { return true; },
            preview.path(),
            7,
        };
        veltrane::ui::useLanguage(language);
        RenameWindow window(std::move(services), {file.fileName()});
        window.show();
        EXPECT_EQ(test::textFaults(window).join(u'\n').toStdString(), "")
            << "language " << app::storedNumber(language);
    }
}

} // namespace
