#include "ui/common/Translation.h"
#include "ui/common/UiText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::ui;
using veltrane::app::Language;

namespace {

// A window that counts the language changes it is told of.
class LanguageWatcher final : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            ++changes;
    }
};

} // namespace

// The compiled translations are found, plural forms included, and a stored value that names no
// language reads as English.
TEST(Translation, AStoredLanguageShowsItsTextsPluralsAndNumbers)
{
    const UiText exit{"MainWindow", "Exit"};
    const UiText bytes{"Properties", "%1 byte(s)"};
    const struct {
        int stored;
        QString exit;
        QString twoBytes;
        QString manyBytes;
        QString number;
    } cases[] = {
        {1, u"Выход"_s, u"%1 байта"_s, u"%1 байт"_s, u"1\u00A0536"_s},
        {0, u"Exit"_s, u"%1 bytes"_s, u"%1 bytes"_s, u"1,536"_s},
        {1, u"Выход"_s, u"%1 байта"_s, u"%1 байт"_s, u"1\u00A0536"_s},
        {5, u"Exit"_s, u"%1 bytes"_s, u"%1 bytes"_s, u"1,536"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(useLanguage(veltrane::app::languageFromStored(c.stored)));
        EXPECT_EQ(exit.text(), c.exit);
        EXPECT_EQ(bytes.text(2), c.twoBytes);
        // 5 368 709 120 is past an int; its plural form is that of its last digits.
        EXPECT_EQ(bytes.text(pluralCount(5'368'709'120)), c.manyBytes);
        EXPECT_EQ(localeInUse().toString(1536), c.number);
    }
    EXPECT_EQ(bytes.text(pluralCount(1)), u"%1 byte"_s);
    EXPECT_EQ(UiText{}.text(), QString());
}

TEST(Translation, WindowsAreToldOfEachChangeOfLanguageOnly)
{
    LanguageWatcher window;
    ASSERT_TRUE(useLanguage(Language::Russian));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(window.changes, 1);
    ASSERT_TRUE(useLanguage(Language::Russian));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(window.changes, 1);
    ASSERT_TRUE(useLanguage(Language::English));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(window.changes, 2);
}
