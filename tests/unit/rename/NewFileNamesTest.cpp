/*
 * Runs the whole computation of new names, from a list of old paths and a RenameSettings to a list
 * of names, without touching the disk. Small builder functions each change one group of settings
 * and return the result, so they nest into one expression per table row. The rows fix the order of
 * the steps: template and text replacement in the order set by the priority, then forbidden
 * characters, then the case modes with their cut at the last slash. The later tests cover the
 * counter's range, what happens to a list that already holds names, and random texts.
 */
#include "rename/NewFileNames.h"

#include "rename/NameTransforms.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::rename;

// Has to be in the global namespace, where QString is declared, for GoogleTest to pick it up.
// Being static, it does not clash at link time with the same function in other test files.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Starts from an empty result list and a fixed seed, so each call is repeatable and independent of
// the one before. EXPECT_TRUE is used because the ASSERT macros need a function that returns void.
QStringList computed(const QStringList& oldNames, const RenameSettings& settings)
{
    QRandomGenerator random(1);
    QStringList newNames;
    EXPECT_TRUE(RefreshNewFileNames(oldNames, newNames, settings, random));
    return newNames;
}

RenameSettings withTemplate(const QString& templateText)
{
    RenameSettings settings;
    settings.templateText = templateText;
    return settings;
}

// Takes the settings to build on as its last argument, by value, so a template set by an inner
// call survives. Without that argument the default template stays active, and rows that want plain
// replacement wrap the call in withoutTemplate.
RenameSettings replacing(const QString& find, const QString& with, bool caseSensitive,
                         RenameSettings settings = {})
{
    settings.replaceText = true;
    settings.findText = find;
    settings.replacementText = with;
    settings.caseSensitive = caseSensitive;
    return settings;
}

RenameSettings withoutTemplate(RenameSettings settings = {})
{
    settings.useTemplate = false;
    return settings;
}

// Matters when a template is in use: the replacement then edits the template text before its tags
// are expanded. With the template off, the replacement still works on the file name, as "a.txt" to
// "o.txt" shows.
RenameSettings replacementFirst(RenameSettings settings)
{
    settings.priority = RenamePriority::ReplacementFirst;
    return settings;
}

RenameSettings withCase(NameCaseMode name, ExtCaseMode ext, RenameSettings settings = {})
{
    settings.nameCase = name;
    settings.extCase = ext;
    return settings;
}

// An empty replacement removes the forbidden characters: "a<b>|c" becomes "abc". A slash as the
// replacement survives this step and is dealt with by the cut at the last slash, so "/dir/a.txt"
// ends as "a.txt".
RenameSettings forbiddenBy(const QString& replacement, RenameSettings settings)
{
    settings.forbiddenReplacement = replacement;
    return settings;
}

// The priority decides what the replacement sees. For "my-file.txt" with "-" to "_", template
// first expands to "01-my-file.txt" and changes both hyphens, giving "01_my_file.txt"; replacement
// first changes just the hyphen in the template, giving "01_my-file.txt". For the same reason a
// replacement can write a working tag only when it runs first. When it runs second, "<<Counter>>"
// stays text and its four angle brackets turn into underscores.
TEST(RefreshNewFileNames, TheWholeComputation)
{
    using N = NameCaseMode;
    using E = ExtCaseMode;
    struct Case {
        const char* name;
        RenameSettings settings;
        QStringList oldNames;
        QStringList expected;
    };
    const Case cases[] = {
        {"Defaults",
         {},
         {u"/pics/45bmp.ico"_s, u"/pics/b.txt"_s},
         {u"01-45bmp.ico"_s, u"02-b.txt"_s}},
        {"EmptyList", {}, {}, {}},
        {"FullPathLosesItsSlashes",
         withTemplate(u"<<Fulldir>>"_s),
         {u"/dir/a.txt"_s},
         {u"_dir_a.txt"_s}},
        {"ReplaceWithoutTemplateInsensitive",
         withoutTemplate(replacing(u"foo"_s, u"bar"_s, false)),
         {u"/d/Foo.FOO.txt"_s},
         {u"bar.bar.txt"_s}},
        {"ReplaceWithoutTemplateSensitive",
         withoutTemplate(replacing(u"foo"_s, u"bar"_s, true)),
         {u"/d/Foo.FOO.txt"_s},
         {u"Foo.FOO.txt"_s}},
        {"InsertedTextNotSearchedAgain",
         withoutTemplate(replacing(u"a"_s, u"aa"_s, false)),
         {u"/d/banana"_s},
         {u"baanaanaa"_s}},
        {"TemplateFirstReplacesInTheExpandedName",
         replacing(u"-"_s, u"_"_s, false),
         {u"/d/my-file.txt"_s},
         {u"01_my_file.txt"_s}},
        {"ReplacementFirstChangesOnlyTheTemplate",
         replacementFirst(replacing(u"-"_s, u"_"_s, false)),
         {u"/d/my-file.txt"_s},
         {u"01_my-file.txt"_s}},
        {"ReplacementFirstCanWriteATag",
         replacementFirst(
             replacing(u"X"_s, u"<<Counter>>"_s, true, withTemplate(u"X-<<Filename>>"_s))),
         {u"/d/a"_s},
         {u"01-a"_s}},
        {"TemplateFirstLeavesAReplacedTagAsText",
         replacing(u"X"_s, u"<<Counter>>"_s, true, withTemplate(u"X-<<Filename>>"_s)),
         {u"/d/a"_s},
         {u"__Counter__-a"_s}},
        {"ReplacementFirstWithoutTemplateIsJustTheReplacement",
         replacementFirst(withoutTemplate(replacing(u"a"_s, u"o"_s, false))),
         {u"/d/a.txt"_s},
         {u"o.txt"_s}},
        {"EmptyFindTextReplacesNothing",
         withoutTemplate(replacing(QString(), u"x"_s, false)),
         {u"/d/a.txt"_s},
         {u"a.txt"_s}},
        {"ReplaceTextOffIgnoresFindText",
         [] {
             // The find text stays filled in while the switch is off, which shows that the switch
             // alone decides.
             RenameSettings s = withoutTemplate(replacing(u"a"_s, u"o"_s, false));
             s.replaceText = false;
             return s;
         }(),
         {u"/d/a.txt"_s},
         {u"a.txt"_s}},
        {"UnchangedWithoutTemplate",
         withoutTemplate(),
         {u"/d/a.txt"_s, u"/e/b"_s},
         {u"a.txt"_s, u"b"_s}},
        {"ReplacedSlashNeverLeadsIntoAFolder",
         withoutTemplate(replacing(u"a"_s, u"x/y"_s, false)),
         {u"/d/a.txt"_s},
         {u"x_y.txt"_s}},
        {"EveryWordAndLowerExtension",
         withCase(N::EveryWordCapitalised, E::Lower, withoutTemplate()),
         {u"/d/my file-name_v2.TXT"_s},
         {u"My File-name_v2.txt"_s}},
        {"HtaccessNameCaseKeepsIt",
         withCase(N::FirstUpperRestLower, E::NoChange, withoutTemplate()),
         {u"/d/.htaccess"_s},
         {u".htaccess"_s}},
        {"HtaccessExtensionUpper",
         withCase(N::NoChange, E::Upper, withoutTemplate()),
         {u"/d/.htaccess"_s},
         {u".HTACCESS"_s}},
        {"CaseAfterTheTemplate",
         withCase(N::Upper, E::Lower),
         {u"/d/Отчёт.PDF"_s},
         {u"01-ОТЧЁТ.pdf"_s}},
        {"ColonReplacementStaysInTheName",
         forbiddenBy(u":"_s, withTemplate(u"a?b.txt"_s)),
         {u"/d/x"_s},
         {u"a:b.txt"_s}},
        {"SlashReplacementKeepsOnlyTheLastPiece",
         forbiddenBy(u"/"_s, withTemplate(u"<<Fulldir>>"_s)),
         {u"/dir/a.txt"_s},
         {u"a.txt"_s}},
        {"EmptyForbiddenReplacementRemoves",
         forbiddenBy(QString(), withTemplate(u"a<b>|c"_s)),
         {u"/d/x"_s},
         {u"abc"_s}},
        {"DeletionInsideTheTemplateStep",
         [] {
             // Deletion counts from 1 and works on the expanded name. "01-abc" has six characters;
             // deleting from the fifth leaves the first four, "01-a". A count of 256 reaching past
             // the end simply stops there.
             RenameSettings s;
             s.deleteCharacters = true;
             s.deleteFrom = 5;
             s.deleteCount = 256;
             return s;
         }(),
         {u"/d/abc"_s},
         {u"01-a"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computed(c.oldNames, c.settings), c.expected);
    }
}

// The third number, 2147483648, is one above the largest 32-bit signed integer, so the counter
// needs a wider type. One digit is a minimum width and does not shorten longer numbers.
TEST(RefreshNewFileNames, CountsFromTheStartValueWithoutWrapping)
{
    RenameSettings settings = withTemplate(u"<<Counter>>"_s);
    settings.startValue = 2147483646;
    settings.digits = 1;
    EXPECT_EQ(computed({u"/d/a"_s, u"/d/b"_s, u"/d/c"_s}, settings),
              (QStringList{u"2147483646"_s, u"2147483647"_s, u"2147483648"_s}));
    // The digits setting is still 1 here, yet the hexadecimal numbers come out two characters
    // wide, as "09" and "0A".
    settings.counterBase = CounterBase::Hexadecimal;
    settings.startValue = 9;
    EXPECT_EQ(computed({u"/d/a"_s, u"/d/b"_s}, settings), (QStringList{u"09"_s, u"0A"_s}));
}

// An empty template makes the call return false and leave the output list as it was, even when the
// template is switched off. The list holds one name for two files, so both a changed text and a
// changed length would show.
TEST(RefreshNewFileNames, EmptyTemplateKeepsThePreviousNames)
{
    for (const bool useTemplate : {true, false}) {
        SCOPED_TRACE(useTemplate);
        RenameSettings settings;
        settings.templateText.clear();
        settings.useTemplate = useTemplate;
        QRandomGenerator random(1);
        QStringList newNames{u"kept"_s};
        EXPECT_FALSE(RefreshNewFileNames({u"/d/a"_s, u"/d/b"_s}, newNames, settings, random));
        EXPECT_EQ(newNames, QStringList{u"kept"_s});
    }
}

// The output list may be longer or shorter than the input when the call starts. Three names shrink
// to one, then grow to two, and no old text such as "y" remains.
TEST(RefreshNewFileNames, RewritesEveryEntryToTheLengthOfTheList)
{
    QRandomGenerator random(1);
    QStringList newNames{u"x"_s, u"y"_s, u"z"_s};
    ASSERT_TRUE(RefreshNewFileNames({u"/d/a"_s}, newNames, {}, random));
    EXPECT_EQ(newNames, QStringList{u"01-a"_s});
    ASSERT_TRUE(RefreshNewFileNames({u"/d/a"_s, u"/d/b"_s}, newNames, {}, random));
    EXPECT_EQ(newNames, (QStringList{u"01-a"_s, u"02-b"_s}));
}

TEST(RefreshNewFileNames, RandomTextsAreFreshAndLoseTheirForbiddenSigns)
{
    QStringList oldNames;
    for (int i = 0; i < 2000; ++i) {
        oldNames.append(u"/d/f"_s + QString::number(i));
    }
    // One generator serves both calls below. Its state moves on, so the second call gives other
    // texts; a new generator with the same seed would repeat the first ones. The fixed seed keeps
    // the run repeatable.
    QRandomGenerator random(2);
    QStringList newNames;
    ASSERT_TRUE(RefreshNewFileNames(oldNames, newNames, withTemplate(u"<<Random>>"_s), random));
    QStringList again;
    ASSERT_TRUE(RefreshNewFileNames(oldNames, again, withTemplate(u"<<Random>>"_s), random));
    QSet<QString> distinct;
    for (qsizetype i = 0; i < newNames.size(); ++i) {
        const QString& name = newNames[i];
        distinct.insert(name);
        // The length holds after forbidden characters are replaced because the default replacement
        // is a single character.
        EXPECT_EQ(name.size(), 8) << name.toStdString();
        for (const QChar forbidden : ForbiddenChars) {
            EXPECT_FALSE(name.contains(forbidden)) << name.toStdString();
        }
        EXPECT_NE(again[i], name);
    }
    // A set drops repeats, so equal sizes mean that the 2000 names all differ.
    EXPECT_EQ(distinct.size(), newNames.size());
}

} // namespace
