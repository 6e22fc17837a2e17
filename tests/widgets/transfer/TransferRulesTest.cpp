/*
 * Checks the rules behind the transfer dialog as plain function calls, without opening the dialog.
 * They cover where it is placed, when the list gets a scroll bar, how paragraphs become rows and
 * list lines, what the helper is started with and which texts each mode shows. Row counting and
 * the scroll bar rule belong together, as one yields the number the other judges. The label test
 * sets the language before each lookup, because the lookup takes only the mode.
 */
#include "ui/transfer/TransferRules.h"

#include "ui/common/Translation.h"
#include "ui/transfer/TransferTexts.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::ui::transfer;
using enum veltrane::app::Language;

TEST(TransferRules, TheDialogIsCentredWithHalvesRoundedTowardZero)
{
    // Both sizes are halved before subtracting. In the last case y is 900 + 51 / 2 - 240 / 2 = 900
    // + 25 - 120 = 805, while halving the difference of -189 would give 806. Negative results are
    // kept, so the dialog is not pushed back onto the screen.
    const struct {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {QRect(100, 50, 440, 300), QPoint(105, 80)},
        // Odd sizes lose their half pixel: 441 / 2 = 220, 301 / 2 = 150.
        {QRect(100, 50, 441, 301), QPoint(105, 80)},
        {QRect(0, 0, 1, 1), QPoint(-215, -120)},
        {QRect(-300, -200, 431, 240), QPoint(-300, -200)},
        {QRect(1500, 900, 99, 51), QPoint(1334, 805)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centredOn(c.frame, QSize(431, 240)), c.expected) << c.frame.x() << c.frame.y();
}

TEST(TransferRules, AScrollBarFromTenDisplayRows)
{
    EXPECT_FALSE(listNeedsScrollBar(0));
    EXPECT_FALSE(listNeedsScrollBar(9));
    EXPECT_TRUE(listNeedsScrollBar(10));
    EXPECT_TRUE(listNeedsScrollBar(11));
}

TEST(TransferRules, DisplayRowsCountWrappedAndEmptyLines)
{
    const QFont font(u"Tahoma"_s, 8);
    const QFontMetrics metrics(font);
    const QString word = u"folder"_s;
    // Room for two words and the blank between them, plus 2 pixels of slack, but not for a third
    // word. Measuring with the same font keeps the counts right even if Tahoma is replaced by
    // another font.
    const qreal width = metrics.horizontalAdvance(word + u' ' + word) + 2;

    // No paragraph at all gives no row, while one empty paragraph takes up a row.
    EXPECT_EQ(displayRows({}, font, width), 0);
    EXPECT_EQ(displayRows({QString()}, font, width), 1);
    EXPECT_EQ(displayRows({word, QString(), word}, font, width), 3);
    // Six words, two to a row.
    EXPECT_EQ(displayRows({QStringList(6, word).join(u' ')}, font, width), 3);
    // A word longer than the row breaks anywhere.
    EXPECT_GE(displayRows({word.repeated(10)}, font, width), 5);
    // A line separator inside a paragraph starts a row of its own.
    EXPECT_EQ(displayRows({word + QChar(QChar::LineSeparator) + word}, font, width), 2);
}

TEST(TransferRules, TheListLinesAreTheTypedLines)
{
    const QChar separator(QChar::LineSeparator);
    // Just one empty paragraph at the end is dropped, the one a final Return leaves: "/a" and two
    // empty ones give "/a" and one empty line. Blanks, quotes and the no-break space must come
    // through unchanged, and Qt's toPlainText would turn the last into an ordinary blank.
    const struct {
        QStringList paragraphs;
        QStringList expected;
    } cases[] = {
        {{QString()}, {}},
        {{u"/a"_s}, {u"/a"_s}},
        {{u"/a"_s, QString()}, {u"/a"_s}},
        {{u"/a"_s, QString(), QString()}, {u"/a"_s, QString()}},
        {{QString(), u" /b "_s}, {QString(), u" /b "_s}},
        {{u"/a"_s + separator + u"\"/b\""_s}, {u"/a"_s, u"\"/b\""_s}},
        {{u"/a\u00A0b"_s}, {u"/a\u00A0b"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listLines(c.paragraphs), c.expected) << c.paragraphs.join(u'|').toStdString();
}

TEST(TransferRules, TheHelperGetsFourArgumentsEvenWithoutAFolder)
{
    EXPECT_EQ(copyHelperArguments(Operation::Copy, u"/home/u/Target"_s, u"/data/cp.tmp.7"_s),
              QStringList({u"copy"_s, u"2"_s, u"/home/u/Target"_s, u"/data/cp.tmp.7"_s}));
    // The empty folder keeps its place, so the list path is still the fourth argument.
    EXPECT_EQ(copyHelperArguments(Operation::Delete, QString(), u"/data/cp.tmp.0"_s),
              QStringList({u"copy"_s, u"3"_s, QString(), u"/data/cp.tmp.0"_s}));
}

TEST(TransferTexts, EveryModeHasItsTextsInBothLanguages)
{
    const struct {
        Operation mode;
        veltrane::app::Language language;
        TransferLabels expected;
    } cases[] = {
        {Operation::Move,
         English,
         {u"The following files will be moved:"_s, u"They will be moved to the folder:"_s,
          u"Move"_s}},
        {Operation::Move,
         Russian,
         {u"Будет выполнено перемещение следующих файлов:"_s,
          u"Перемещение будет выполнено в папку:"_s, u"Переместить"_s}},
        {Operation::Copy,
         English,
         {u"The following files will be copied:"_s, u"They will be copied to the folder:"_s,
          u"Copy"_s}},
        {Operation::Copy,
         Russian,
         {u"Будет выполнено копирование следующих файлов:"_s,
          u"Копирование будет выполнено в папку:"_s, u"Копировать"_s}},
        {Operation::Delete,
         English,
         {u"The following files will be deleted:"_s, QString(), u"Delete"_s}},
        {Operation::Delete,
         Russian,
         {u"Будет выполнено удаление следующих файлов:"_s, QString(), u"Удалить"_s}},
    };
    for (const auto& c : cases) {
        // Must come before transferLabels, or the texts would be those of the previous case's
        // language.
        veltrane::ui::useLanguage(c.language);
        EXPECT_EQ(transferLabels(c.mode), c.expected)
            << static_cast<int>(c.mode) << ' ' << veltrane::app::storedNumber(c.language);
    }
}
