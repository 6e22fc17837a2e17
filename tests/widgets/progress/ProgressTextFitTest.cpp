/*
 * Shows a progress window for each language, operation and path, and passes if textFaults finds no
 * text that is cut off.
 */
#include "../../unit/common/TextLanguage.h"
#include "../common/TextFit.h"
#include "ui/common/Translation.h"
#include "ui/progress/ProgressWindow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::files;
using namespace veltrane::ui::progress;

namespace {

// Copying, moving and deleting, with a short and a long path, in both languages.
TEST(ProgressTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    // 109 characters: 8 for the start, 40 Cyrillic letters, a slash and 60 wide letters.
    const QString longPath = u"/home/u/"_s + QString(40, u'ж') + u"/"_s + QString(60, u'w');
    for (const veltrane::app::Language language : veltrane::test::EveryLanguage) {
        for (const Operation operation : {Operation::Copy, Operation::Move, Operation::Delete}) {
            veltrane::ui::useLanguage(language);
            // Built after the language is set, then kept for both paths, so the long one is also
            // tried as a change to a window already shown.
            ProgressWindow window(operation);
            for (const QString& path : {u"/a"_s, longPath}) {
                window.showProgress({1, 4, 250, 1000, path});
                window.show();
                EXPECT_EQ(veltrane::test::textFaults(window).join(u'\n').toStdString(), "")
                    << "language " << veltrane::app::storedNumber(language) << ", operation "
                    << static_cast<int>(operation) << ", " << path.toStdString();
            }
        }
    }
}

} // namespace
