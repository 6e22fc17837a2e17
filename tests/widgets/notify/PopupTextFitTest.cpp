/*
 * Puts very large contents on the fake clipboard and expects test::textFaults to report nothing in
 * the popup that appears. The change travels from the clipboard through the capture pipeline,
 * whose clipboardSeen signal makes the popup follow it. Each language is tried with a long text
 * and with a long file list.
 */
#include "../common/Languages.h"
#include "../common/SessionWorld.h"
#include "../common/TextFit.h"
#include "capture/CapturePipeline.h"
#include "platform/ClipboardEncoding.h"
#include "ui/notify/PopupWindow.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace veltrane;
using platform::ClipboardFormat;
using ui::notify::PopupWindow;

namespace {

// A popup wired to the capture pipeline as the program wires it; it stays up long enough to look.
class PopupTextFitTest : public ::testing::Test, protected test::SessionWorld {
protected:
    PopupTextFitTest()
    {
        session.state().settings.setValue(app::Option::CaptureDelay, 0);
        session.state().settings.setValue(app::Option::PopupOnChange, 1);
        // The popup member is already built when the constructor body runs, so it can be connected
        // here.
        QObject::connect(&pipeline, &capture::CapturePipeline::clipboardSeen, &popup,
                         &PopupWindow::followClipboard);
    }

    PopupWindow popup{
        {session.state(), fake.desktop, drag},
        {std::chrono::milliseconds(1), std::chrono::seconds(60), std::chrono::seconds(60)}};
};

// The count lines of a long text and of many files, in both languages.
TEST_F(PopupTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    QStringList files;
    // 12345 names give the count line a five-digit number.
    for (int n = 1; n <= 12345; ++n)
        files.append(u"/f%1"_s.arg(n));
    // The text is 6 + 1234567 = 1234573 characters long, with a short first line before the long
    // one.
    const QList<QList<ClipboardFormat>> contents{
        {{platform::format::UnicodeText,
          platform::encodeUnicodeText(QString(1234567, u'x').prepend(u"short\n"_s))}},
        {{platform::format::FileList, platform::encodeFileList(files)}},
    };
    for (const app::Language language : test::EveryLanguage) {
        test::showInLanguage(session.state(), language);
        for (const QList<ClipboardFormat>& content : contents) {
            fake.clipboard.setContentFromOtherProgram(content);
            // The popup opens from the event loop, which qWaitFor() keeps running until the popup
            // is visible or the wait times out.
            ASSERT_TRUE(QTest::qWaitFor([this] { return popup.isVisible(); }));
            EXPECT_EQ(test::textFaults(popup).join(u'\n').toStdString(), "")
                << "language " << app::storedNumber(language) << ": "
                << popup.countLabel().text().toStdString();
        }
    }
}

} // namespace
