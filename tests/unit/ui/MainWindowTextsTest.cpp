/*
 * Checks the main window's wording in English and Russian, both fixed texts held as UiText and
 * lines built from a flag or a number. The language is shared state: a UiText returns the string
 * for the language in force when text() is called. A TextsIn object switches that language for its
 * own scope, and the English checks rely on none being alive.
 */
#include "ui/main/MainWindowTexts.h"

#include "../common/QtApplicationEnvironment.h"
#include "../common/TextLanguage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::ui;
namespace texts = veltrane::ui::mainwindow;

namespace {

// Registered before the tests start; GoogleTest owns the object from then on.
[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

using veltrane::app::Language;
using veltrane::test::TextsIn;

TEST(MainWindowTexts, EveryElementHasItsTextInBothLanguages)
{
    struct Case {
        const char* element;
        UiText text;
        QString english;
        QString russian;
    };
    const Case cases[] = {
        {"startup item", texts::StartupItem, u"Start at login"_s, u"Автозагрузка"_s},
        {"language submenu", texts::LanguageMenu, u"Language"_s, u"Язык"_s},
        {"options item", texts::OptionsItem, u"Options..."_s, u"Настройки..."_s},
        {"history item", texts::HistoryItem, u"History"_s, u"История"_s},
        {"about item", texts::AboutItem, u"About"_s, u"О программе"_s},
        {"exit item", texts::ExitItem, u"Exit"_s, u"Выход"_s},
        {"menu hint", texts::MenuHint, u"Main menu"_s, u"Главное меню"_s},
        {"clear hint", texts::ClearHint, u"Clear the clipboard"_s, u"Очистить буфер обмена"_s},
        {"show-clipboard hint", texts::ShowClipboardHint, u"View the current clipboard"_s,
         u"Просмотреть текущий буфер обмена"_s},
        {"add hint", texts::AddHint, u"Add the current clipboard"_s,
         u"Добавить текущий буфер обмена"_s},
        {"history hint", texts::HistoryHint, u"History"_s, u"История"_s},
        {"pin hint", texts::PinHint, u"Pin (Ctrl+A)"_s, u"Закрепить (Ctrl+A)"_s},
        {"new-version label", texts::NewVersionLabel, u"New version"_s, u"Новая версия"_s},
        {"empty slot", texts::EmptySlotCaption, u"<<< Empty slot >>>"_s, u"<<< Пустой слот >>>"_s},
        {"text kind", texts::TextKindWord, u"text"_s, u"текст"_s},
        {"files kind", texts::FilesKindWord, u"files"_s, u"файлы"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(c.text.text(), c.english);
        // Declared after the English check and inside the loop body, so it ends with each round
        // and the next row starts in English again. Moved above the loop, it would make the
        // English comparisons fail.
        const TextsIn russian(Language::Russian);
        EXPECT_EQ(c.text.text(), c.russian);
    }
    EXPECT_EQ(interfaceLanguage(Language::English).name, u"English"_s);
    // Each language is named in its own words, so this stays Русский while English texts are in
    // force.
    EXPECT_EQ(interfaceLanguage(Language::Russian).name, u"Русский"_s);
}

TEST(MainWindowTexts, BuiltLinesFollowTheLanguageAndState)
{
    struct Case {
        Language language;
        QString stopTracking;
        QString startTracking;
        QString length;
        QString files;
    };
    // Endings in brackets, as in символ(ов), let one Russian pattern serve any count.
    const Case cases[] = {
        {Language::English, u"Stop tracking the clipboard"_s, u"Start tracking the clipboard"_s,
         u"... text length: 11 characters"_s, u"... total files: 4"_s},
        {Language::Russian, u"Остановить слежение за буфером обмена"_s,
         u"Запустить слежение за буфером обмена"_s, u"... длина текста 11 символ(ов)"_s,
         u"... всего 4 файла(ов)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veltrane::app::storedNumber(c.language));
        const TextsIn language(c.language);
        // The flag is easy to read the wrong way round: false gives the stop text and true the
        // start text.
        EXPECT_EQ(texts::trackingHint(false), c.stopTracking);
        EXPECT_EQ(texts::trackingHint(true), c.startTracking);
        EXPECT_EQ(texts::textLengthLine(11), c.length);
        EXPECT_EQ(texts::fileCountLine(4), c.files);
    }
    // The loop's language object is gone, so this line is English. Large numbers get no thousands
    // separators.
    EXPECT_EQ(texts::textLengthLine(1234567), u"... text length: 1234567 characters"_s);
}

} // namespace
