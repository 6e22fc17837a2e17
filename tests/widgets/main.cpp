// Widget tests run in one QApplication on Qt's offscreen platform: real windows, no display.

#include "ui/common/Translation.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A test that shows the windows in another language leaves English behind it for the next test.
class EnglishAfterEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        veltrane::ui::useLanguage(veltrane::app::Language::English);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnglishAfterEachTest);
    veltrane::ui::useLanguage(veltrane::app::Language::English);
    return RUN_ALL_TESTS();
}
