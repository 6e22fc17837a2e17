/*
 * Checks how a new file name is built from a template: tags are replaced one after another, then a
 * range of characters may be deleted. Expansion cases use seeded generators, so results repeat
 * from run to run. TemplateExpander, built once per template and used for many paths, is compared
 * with a plain step-by-step model. The remaining tests cover counter formatting, the random text,
 * the tag menu and inserting a tag at a caret or over a selection.
 */
#include "rename/TemplateEngine.h"

#include "../common/QtApplicationEnvironment.h"
#include "../common/TextLanguage.h"
#include "rename/PathPieces.h"
#include "text/TextRules.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::rename;

// This overload stands in the global namespace, where QString lives, because GoogleTest finds
// PrintTo by argument-dependent lookup. Inside the unnamed namespace below it would be missed and
// failures would fall back to generic printing.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Registration runs during static initialisation, before the tests start. GoogleTest takes
// ownership of the environment and deletes it, so this pointer must not be deleted here.
[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

TEST(CounterText, BaseDigitsAndPadding)
{
    struct Case {
        const char* name;
        qint64 value;
        CounterBase base;
        int digits;
        QString expected;
    };
    // The digits argument is a minimum width: zeros fill up on the left and a longer value is
    // never cut, so 1234 at two digits stays 1234. Hexadecimal has a floor of two digits, which
    // turns 10 at one digit into 0A, while decimal 5 at zero digits stays 5.
    const Case cases[] = {
        {"DecimalPadded", 1, CounterBase::Decimal, 2, u"01"_s},
        {"DecimalThreeDigits", 7, CounterBase::Decimal, 3, u"007"_s},
        {"DecimalLongerNeverCut", 1234, CounterBase::Decimal, 2, u"1234"_s},
        {"DecimalNoPaddingAtZeroDigits", 5, CounterBase::Decimal, 0, u"5"_s},
        {"DecimalTenDigits", 42, CounterBase::Decimal, 10, u"0000000042"_s},
        {"DecimalZero", 0, CounterBase::Decimal, 1, u"0"_s},
        {"HexAtLeastTwoDigits", 10, CounterBase::Hexadecimal, 1, u"0A"_s},
        {"HexOne", 1, CounterBase::Hexadecimal, 0, u"01"_s},
        {"HexUpperCase", 255, CounterBase::Hexadecimal, 2, u"FF"_s},
        {"HexLonger", 4096, CounterBase::Hexadecimal, 2, u"1000"_s},
        {"HexPadded", 4096, CounterBase::Hexadecimal, 6, u"001000"_s},
        {"HexInt32Max", 2147483647, CounterBase::Hexadecimal, 2, u"7FFFFFFF"_s},
        {"PastInt32DoesNotWrap", 2147483648, CounterBase::Decimal, 2, u"2147483648"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(counterText(c.value, c.base, c.digits), c.expected);
    }
}

TEST(CounterText, StartPreviewIsHexadecimalWhateverTheBase)
{
    EXPECT_EQ(startValuePreview(1, 2), u"01"_s);
    EXPECT_EQ(startValuePreview(10, 1), u"0A"_s);
    EXPECT_EQ(startValuePreview(255, 4), u"00FF"_s);
    // 2147483647 is 7FFFFFFF, eight digits, so a width of ten puts two zeros in front.
    EXPECT_EQ(startValuePreview(2147483647, 10), u"007FFFFFFF"_s);
}

// A template expanded with a fixed generator and the default settings, unless a case says
// otherwise.
QString expanded(QStringView templateText, QStringView oldPath, qint64 counter = 1,
                 const RenameSettings& settings = {})
{
    // A new generator for each call keeps a case independent of what earlier cases drew.
    QRandomGenerator random(7);
    return Rename_template(counter, templateText, oldPath, settings, random);
}

TEST(RenameTemplate, ExpandsEveryTag)
{
    struct Case {
        const char* name;
        QString templateText;
        QString path;
        QString expected;
    };
    // The name splits at its last dot and the extension keeps that dot: archive.tar.gz gives
    // archive.tar and .gz. Without a dot the extension is empty. For a file directly under the
    // root, the folder path is / and the folder name is empty.
    const Case cases[] = {
        {"Default", u"<<Counter>>-<<Filename>>"_s, u"/pics/45bmp.ico"_s, u"01-45bmp.ico"_s},
        {"Filename", u"<<Filename>>"_s, u"/d/x/archive.tar.gz"_s, u"archive.tar.gz"_s},
        {"FilenameNotExt", u"<<Filename not ext>>"_s, u"/d/x/archive.tar.gz"_s, u"archive.tar"_s},
        {"ExtNotFilename", u"<<Ext not filename>>"_s, u"/d/x/archive.tar.gz"_s, u".gz"_s},
        {"Fulldir", u"<<Fulldir>>"_s, u"/d/x/archive.tar.gz"_s, u"/d/x/archive.tar.gz"_s},
        {"DirnameNotFilename", u"<<Dirname not filename>>"_s, u"/d/x/archive.tar.gz"_s, u"/d/x"_s},
        {"Dirname", u"<<Dirname>>"_s, u"/d/x/archive.tar.gz"_s, u"x"_s},
        {"ReadmeHasNoExtension", u"[<<Filename not ext>>|<<Ext not filename>>]"_s, u"/d/README"_s,
         u"[README|]"_s},
        {"HtaccessIsAllExtension", u"[<<Filename not ext>>|<<Ext not filename>>]"_s,
         u"/d/.htaccess"_s, u"[|.htaccess]"_s},
        {"RootFolderHasNoName", u"[<<Dirname>>|<<Dirname not filename>>]"_s, u"/a.txt"_s,
         u"[|/]"_s},
        {"EveryOccurrence", u"<<Filename>>+<<Filename>>"_s, u"/d/a"_s, u"a+a"_s},
        {"OtherCaseStaysAsWritten", u"<<counter>>-<<FILENAME>>"_s, u"/d/a"_s,
         u"<<counter>>-<<FILENAME>>"_s},
        {"MisspeltStaysAsWritten", u"<<Counter>-<<File name>>"_s, u"/d/a"_s,
         u"<<Counter>-<<File name>>"_s},
        {"PlainText", u"photo"_s, u"/d/a.jpg"_s, u"photo"_s},
        // The counter step comes after the name was inserted, so it also expands there.
        {"LaterTagInsideInsertedName", u"<<Filename>>"_s, u"/d/<<Counter>>.txt"_s, u"01.txt"_s},
        // A tag whose step came earlier is not expanded in what a later tag inserts.
        {"EarlierTagInsideLaterValueStays", u"<<Fulldir>>"_s, u"/d/<<Filename>>"_s,
         u"/d/<<Filename>>"_s},
        {"Cyrillic", u"<<Counter>> <<Filename not ext>><<Ext not filename>>"_s,
         u"/дом/Отчёт.ДОКС"_s, u"01 Отчёт.ДОКС"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expanded(c.templateText, c.path), c.expected);
    }
}

// The template step written out as its rules say: each tag in turn replaced everywhere in the
// text so far.
QString expandedStepByStep(qint64 counter, QStringView templateText, QStringView path,
                           const RenameSettings& settings, QRandomGenerator& random)
{
    using veltrane::text::ReplaceStr;
    // The order of the steps below is part of the rule, because text inserted by one step is
    // searched by the steps after it. Fulldir inserts the whole path, so a <<Counter>> inside the
    // path is still replaced, while a <<Filename>> inside it stays.
    QString text = templateText.toString();
    text = ReplaceStr(text, u"<<Filename>>", fileName(path));
    text = ReplaceStr(text, u"<<Filename not ext>>", ExtractFileNameExcludeExt(path));
    text = ReplaceStr(text, u"<<Fulldir>>", path);
    text = ReplaceStr(text, u"<<Dirname>>", fileName(fileFolder(path)));
    text = ReplaceStr(text, u"<<Dirname not filename>>", fileFolder(path));
    text = ReplaceStr(text, u"<<Ext not filename>>", fileExtension(path));
    // The argument is evaluated once, whether or not the tag is present, so several tags receive
    // the same text.
    text = ReplaceStr(text, u"<<Random>>", randomText(random));
    text = ReplaceStr(text, u"<<Counter>>",
                      counterText(counter, settings.counterBase, settings.digits));
    return text;
}

TEST(RenameTemplate, OneExpanderForManyFilesGivesWhatTheStepsGive)
{
    // The set has tags that are repeated, back to back, nested, cut short or in the wrong case,
    // plus stray brackets and an empty template. In <<<<Counter>>>> the match starts at the second
    // pair of brackets, so counter 41 at three digits gives <<041>>.
    const QStringView templates[] = {
        u"<<Counter>>-<<Filename>>",
        u"<<Counter>><<Filename>><<Filename not ext>><<Ext not filename>><<Fulldir>>"
        u"<<Dirname not filename>><<Dirname>><<Random>>",
        u"<<Counter>><<Counter>> <<Random>>.<<Random>>",
        u"plain text",
        u"",
        // A name that completes a tag the template left open is expanded by the later step.
        u"<<Count<<Filename>>>>",
        u"<<<<Counter>>>>",
        u"<<Counter>",
        u"<<counter>>",
        u"a>b<<Filename>>",
        u"<<Filename not ext>>>",
    };
    // Some names hold tags or lone brackets themselves; others have no slash, no extension or
    // nothing but the root.
    const QStringView paths[] = {
        u"/d/a.txt",       u"/d/er",    u"/d/<<Counter>>.txt",
        u"/<<Dirname>>/x", u"/a.b/c",   u"/x",
        u"noslash",        u"/d/a>b<c", u"/",
        u"/d/.htaccess",
    };
    RenameSettings settings;
    settings.digits = 3;
    for (const QStringView templateText : templates) {
        // One expander serves all ten paths, so anything an expand call left behind would show as
        // a mismatch on a later path.
        const TemplateExpander expander(templateText, settings);
        for (const QStringView path : paths) {
            SCOPED_TRACE(templateText.toString().toStdString() + " on " +
                         path.toString().toStdString());
            // Equal seeds let the two sides agree on <<Random>>, provided both draw from the
            // generator in the same way.
            QRandomGenerator random(11);
            QRandomGenerator sameRandom(11);
            EXPECT_EQ(expander.expand(41, path, random),
                      expandedStepByStep(41, templateText, path, settings, sameRandom));
        }
    }
    QRandomGenerator random(1);
    // Inserting er into the open tag completes <<Counter>>, which the last step turns into 041.
    // The expected value is written out, so this check does not depend on the model.
    EXPECT_EQ(TemplateExpander(u"<<Count<<Filename>>>>", settings).expand(41, u"/d/er", random),
              u"041"_s);
}

TEST(RenameTemplate, CounterFollowsBaseAndDigits)
{
    RenameSettings hex;
    hex.counterBase = CounterBase::Hexadecimal;
    hex.digits = 1;
    EXPECT_EQ(expanded(u"<<Counter>>", u"/d/a", 10, hex), u"0A"_s);
    // Only the digits are set, so the decimal base comes from the defaults. Both tags show 007
    // because one expansion uses a single counter value.
    RenameSettings decimal;
    decimal.digits = 3;
    EXPECT_EQ(expanded(u"<<Counter>>_<<Counter>>", u"/d/a", 7, decimal), u"007_007"_s);
}

TEST(RenameTemplate, DeletesCharactersAfterExpanding)
{
    struct Case {
        const char* name;
        bool on;
        int from;
        int count;
        QString expected;
    };
    // The template gives "01-abc".
    const Case cases[] = {
        {"Off", false, 1, 3, u"01-abc"_s},
        {"CountPastTheEnd", true, 5, 256, u"01-a"_s},
        {"FromBeyondTheEnd", true, 10, 1, u"01-abc"_s},
        {"FromJustPastTheEnd", true, 7, 1, u"01-abc"_s},
        {"LastCharacter", true, 6, 1, u"01-ab"_s},
        {"TheCounter", true, 1, 3, u"abc"_s},
        {"Everything", true, 1, 256, QString()},
        {"ZeroFromDeletesNothing", true, 0, 3, u"01-abc"_s},
        {"ZeroCountDeletesNothing", true, 2, 0, u"01-abc"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenameSettings settings;
        settings.deleteCharacters = c.on;
        // Positions count from 1. On 01-abc, three characters from 1 leave abc, and 256 characters
        // from 5 keep the first four, 01-a. A start of 0, a start past the last character or a
        // count of 0 deletes nothing.
        settings.deleteFrom = c.from;
        settings.deleteCount = c.count;
        // The range applies to the expanded text. Applied to the template, three characters from 1
        // would break the counter tag instead of removing 01-.
        EXPECT_EQ(expanded(u"<<Counter>>-<<Filename>>", u"/d/abc", 1, settings), c.expected);
    }
}

TEST(RandomText, AlphabetHasNinetyCharactersInOrder)
{
    // The slices below cover 26 + 33 + 19 + 12 = 90 characters, so every position is pinned. The
    // check is fatal because slicing a shorter alphabet would run past its end.
    ASSERT_EQ(RandomAlphabet.size(), 90);
    EXPECT_EQ(RandomAlphabet.first(26), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(RandomAlphabet.sliced(26, 33), u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    // Ё follows Е in the alphabet but not in Unicode, where it lies outside the run from А to Я.
    // Counting up code points would therefore miss it.
    EXPECT_EQ(RandomAlphabet[31], QChar(0x0415));
    EXPECT_EQ(RandomAlphabet[32], QChar(0x0401));
    const char16_t signs[] = {0x21, 0x40, 0x22, 0x23, 0x2116, 0x24, 0x3B, 0x5E, 0x26, 0x28,
                              0x29, 0x5F, 0x2D, 0x2B, 0x3D,   0x60, 0x7E, 0x2C, 0x2E};
    EXPECT_EQ(RandomAlphabet.sliced(59, 19), QStringView(signs, 19));
    EXPECT_EQ(RandomAlphabet.sliced(78), u"1234567890 \u2026");
}

TEST(RandomText, EightCharactersOfTheAlphabetWithoutOuterSpaces)
{
    QRandomGenerator random(12345);
    QSet<QChar> seen;
    bool sawSpaceInside = false;
    // The 5000 texts hold 40000 characters, enough with this fixed seed for all 149 expected
    // characters to turn up.
    for (int i = 0; i < 5000; ++i) {
        const QString text = randomText(random);
        ASSERT_EQ(text.size(), 8) << text.toStdString();
        ASSERT_NE(text.front(), u' ') << text.toStdString();
        ASSERT_NE(text.back(), u' ') << text.toStdString();
        for (const QChar c : text) {
            seen.insert(c);
            sawSpaceInside = sawSpaceInside || c == u' ';
            // The alphabet lists letters in upper case only, so a lower-case letter is accepted
            // through its upper-case form.
            const bool drawn = RandomAlphabet.contains(c) || RandomAlphabet.contains(c.toUpper());
            ASSERT_TRUE(drawn) << text.toStdString();
        }
    }
    // Every character of the alphabet is drawn, letters in both cases (Ё as ё too), and the
    // signs stay as they are.
    for (const QChar c : RandomAlphabet) {
        EXPECT_TRUE(seen.contains(c)) << QString(c).toStdString();
    }
    for (const QChar c : QStringView(u"azаяё")) {
        EXPECT_TRUE(seen.contains(c)) << QString(c).toStdString();
    }
    EXPECT_TRUE(sawSpaceInside);
    // The lower-case forms of 26 Latin and 33 Russian letters join the 90 characters, 149 in all;
    // digits and signs add none.
    EXPECT_EQ(seen.size(), 90 + 26 + 33);
}

TEST(RandomText, SameSeedSameTextAndFreshTextPerCall)
{
    QRandomGenerator first(99);
    QRandomGenerator second(99);
    const QString a = randomText(first);
    EXPECT_EQ(randomText(second), a);
    // The first generator has moved on since it produced the first text, so the same call now
    // gives another one.
    EXPECT_NE(randomText(first), a);
}

TEST(RenameTemplate, TwoRandomTagsShareOneText)
{
    QRandomGenerator random(3);
    const QString result = Rename_template(1, u"<<Random>>|<<Random>>", u"/d/a", {}, random);
    // Eight characters, the bar and eight more make 17, which puts the second text at index 9. A
    // shorter result must stop the test here, before first and sliced read out of range.
    ASSERT_EQ(result.size(), 17);
    EXPECT_EQ(result.first(8), result.sliced(9));
    // The generator continues from the expansion above, so a separate expansion gets a fresh text.
    EXPECT_NE(Rename_template(1, u"<<Random>>", u"/d/a", {}, random), result.first(8));
}

TEST(RenameTemplate, DrawsARandomTextEvenWithoutTheTag)
{
    QRandomGenerator withTag(5);
    QRandomGenerator withoutTag(5);
    Rename_template(1, u"<<Random>>", u"/d/a", {}, withTag);
    Rename_template(1, u"<<Counter>>", u"/d/a", {}, withoutTag);
    // The next number of each generator reveals how far it was advanced. Equal numbers mean both
    // expansions used the same draws, so adding or removing <<Random>> does not shift what later
    // files receive.
    EXPECT_EQ(withTag.generate(), withoutTag.generate());
}

TEST(TemplateTags, MenuItemsInOrder)
{
    const QStringView tags[] = {u"<<Counter>>",          u"<<Filename>>",
                                u"<<Filename not ext>>", u"<<Ext not filename>>",
                                u"<<Fulldir>>",          u"<<Dirname not filename>>",
                                u"<<Dirname>>",          u"<<Random>>"};
    for (std::size_t i = 0; i < TemplateTags.size(); ++i) {
        EXPECT_EQ(TemplateTags[i].tag, tags[i]);
        // Only the last of the eight entries, <<Random>>, has a separator before it.
        EXPECT_EQ(TemplateTags[i].separatorBefore, i == 7);
    }
    EXPECT_EQ(tagCaption(TemplateTags[0]), u"Counter - <<Counter>>"_s);
    EXPECT_EQ(tagCaption(TemplateTags[2]),
              u"File name (without extension) - <<Filename not ext>>"_s);
    // From here to the end of the scope captions come in Russian, so the English ones have to be
    // checked first.
    const veltrane::test::TextsIn russian(veltrane::app::Language::Russian);
    EXPECT_EQ(tagCaption(TemplateTags[5]),
              u"Полный путь файла (без имени) - <<Dirname not filename>>"_s);
    EXPECT_EQ(tagCaption(TemplateTags[7]), u"Случайный набор символов - <<Random>>"_s);
}

TEST(InsertTag, ReplacesTheSelectionOrGoesToTheCaret)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype caret;
        qsizetype selectionStart;
        qsizetype selectionLength;
        QString expected;
        qsizetype expectedCaret;
    };
    // A selection start of -1 means no selection, and the caret alone places the tag. With two
    // characters of abcd selected from 1, the result is the same whichever end holds the caret.
    // The tag has 11 characters, so the caret lands at 1 + 11 = 12, just behind it. A caret of 9
    // in ab is clamped to 2 and ends at 13.
    const Case cases[] = {
        {"EmptyField", QString(), 0, -1, 0, u"<<Dirname>>"_s, 11},
        {"AtTheCaret", u"ab"_s, 1, -1, 0, u"a<<Dirname>>b"_s, 12},
        {"AtTheEnd", u"ab"_s, 2, -1, 0, u"ab<<Dirname>>"_s, 13},
        {"SelectionWithCaretAtItsEnd", u"abcd"_s, 3, 1, 2, u"a<<Dirname>>d"_s, 12},
        {"SelectionWithCaretAtItsStart", u"abcd"_s, 1, 1, 2, u"a<<Dirname>>d"_s, 12},
        {"WholeTextSelected", u"abcd"_s, 4, 0, 4, u"<<Dirname>>"_s, 11},
        {"CaretPastTheEndClamped", u"ab"_s, 9, -1, 0, u"ab<<Dirname>>"_s, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateEdit edit =
            insertTag(c.text, c.caret, c.selectionStart, c.selectionLength, u"<<Dirname>>");
        EXPECT_EQ(edit.text, c.expected);
        EXPECT_EQ(edit.caret, c.expectedCaret);
    }
}

} // namespace
