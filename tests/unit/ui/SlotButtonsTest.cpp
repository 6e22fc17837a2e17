/*
 * Checks how clip slots turn into button captions and note lines, and how a cursor walks the
 * two-column grid of twelve buttons. The slots reach SlotButtons through a callback that is read
 * on a repaint, a move or a show, so a changed slot stays invisible until one of these runs. Text
 * width comes from a function the test passes in, which makes the fitting of lines independent of
 * fonts. The cursor and the highlighted button are separate state: they part when a walk ends on
 * an empty slot 1, and a highlight of 0 means none.
 */
#include "ui/main/SlotButtons.h"

#include "../common/TextLanguage.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::ui;
using veltrane::capture::ClipSlot;
using veltrane::capture::SlotCount;
using veltrane::capture::SlotKind;
using veltrane::test::TextsIn;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace veltrane::ui {
// This printer has to sit in the namespace of SlotButtonContent for argument-dependent lookup to
// find it. Each note is quoted, so an empty first line can be told from a missing one.
static void PrintTo(const SlotButtonContent& content, std::ostream* os)
{
    *os << (content.enabled ? "enabled " : "disabled ") << '"' << content.caption.toStdString()
        << "\" notes";
    for (const QString& line : content.notes)
        *os << " \"" << line.toStdString() << '"';
}
} // namespace veltrane::ui

namespace {

using enum veltrane::app::Language;

// Ten pixels for every UTF-16 unit.
int tenPerUnit(const QString& line)
{
    return static_cast<int>(line.size()) * 10;
}

// The label carries its own trailing blank, because the caption is the number, a point, a blank,
// the label and the kind word run together: "4. (15:45) text".
ClipSlot textSlot(const QString& text, const QString& label = u"(15:45) "_s)
{
    return ClipSlot{SlotKind::Text, {}, label, text};
}

ClipSlot fileSlot(const QStringList& files, const QString& label = u"(15:45) "_s)
{
    return ClipSlot{SlotKind::FileList, files, label, {}};
}

// Five pixels for every unit: no line of these tests needs fitting.
int fivePerUnit(const QString& line)
{
    return static_cast<int>(line.size()) * 5;
}

// Slots set one by one, empty ones between them as the cursor rules allow.
struct Slots {
    Slots() = default;
    // Each listed slot holds its own number as text; the others keep a default ClipSlot, which the
    // buttons treat as empty.
    explicit Slots(std::initializer_list<int> filled)
    {
        for (const int n : filled)
            record(n) = textSlot(QString::number(n));
    }

    // A number beyond the array throws from at() instead of reading foreign memory, so a cursor
    // that left the grid would fail the test.
    ClipSlot& record(int n) { return records.at(static_cast<std::size_t>(n)); }

    // One element more than there are slots, so that slot numbers from 1 index directly and
    // element 0 stays spare.
    std::array<ClipSlot, SlotCount + 1> records;
    // The return type is spelled out to hand back a reference and not a copy. The lambda holds
    // this, so a Slots object has to stay where it was built while its table is in use.
    SlotAt table = [this](int n) -> const ClipSlot& { return record(n); };
};

// Turns a slot number back into column and row: slot 7 gives 6 % 2 + 1 = column 1 and 6 / 2 + 1 =
// row 4.
SlotCursor cursorOn(int slot)
{
    return {(slot - 1) % SlotColumns + 1, (slot - 1) / SlotColumns + 1};
}

TEST(SlotButtons, WithEverySlotEmptyAllButtonsAreDisabledWithTheEmptyCaption)
{
    Slots empty;
    SlotButtons buttons(tenPerUnit);
    for (const auto& [language, caption] : {std::pair{English, u"<<< Empty slot >>>"_s},
                                            std::pair{Russian, u"<<< Пустой слот >>>"_s}}) {
        const TextsIn texts(language);
        // The same buttons are repainted in both languages, so the second round also shows that an
        // old caption is replaced.
        buttons.repaintSlotButtons(empty.table);
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(buttons.button(n), (SlotButtonContent{false, caption, {}})) << n;
    }
}

// A text fills the lower two of the three note lines, hence the empty first one. "Hello\r\nworld"
// has 12 units; the line break shows as one blank and its CR isn't counted, which leaves 11.
TEST(SlotButtons, ATextSlotShowsItsPreviewAndCount)
{
    Slots slots;
    slots.record(4) = textSlot(u"Hello\r\nworld"_s);
    slots.record(7) = textSlot(u"x"_s, u"(09:05) "_s);
    SlotButtons buttons(tenPerUnit);
    buttons.repaintSlotButtons(slots.table);
    EXPECT_EQ(buttons.button(4), (SlotButtonContent{true,
                                                    u"4. (15:45) text"_s,
                                                    {QString(), u"Hello world"_s,
                                                     u"... text length: 11 characters"_s}}));
    EXPECT_EQ(buttons.button(7).caption, u"7. (09:05) text"_s);
    EXPECT_FALSE(buttons.button(5).enabled);
}

// The preview is cut to 37 units first, and only then does each CR LF pair become a blank. A pair
// at 36 and 37 therefore gives a preview of 36 units that isn't filled up again, while a CR at 37
// has lost its LF to the cut and stays as it is. The count ignores the cut and leaves out every
// CR: 36 + 2 + 1 units with one CR make 38.
TEST(SlotButtons, TextPreviewAndCount)
{
    const QString a36(36, u'a');
    struct Case {
        const char* name;
        QString text;
        QString preview;
        qsizetype count;
    };
    const Case cases[] = {
        {"37 units whole", QString(37, u'x'), QString(37, u'x'), 37},
        {"38 units cut to 37", QString(37, u'x') + u'y', QString(37, u'x'), 38},
        {"CR at 37 with its LF at 38 stays alone", a36 + u"\r\nb"_s, a36 + u'\r', 38},
        {"CR LF at 36 and 37 becomes a blank", QString(35, u'a') + u"\r\nbc"_s,
         QString(35, u'a') + u' ', 38},
        {"two line breaks", u"\r\n\r\n"_s, u"  "_s, 2},
        {"a pair inside a pair", u"\r\r\n\n"_s, u"\r \n"_s, 2},
        {"lone LF and CR", u"a\nb\rc"_s, u"a\nb\rc"_s, 4},
        {"surrogate pair counts two units", u"😀\r\n"_s, u"😀 "_s, 3},
        {"empty text", QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textPreview(c.text), c.preview);
        EXPECT_EQ(textCount(c.text), c.count);
        // At ten pixels a unit, 37 units are 370 px and still come back whole: the 200 px limit on
        // file lines isn't applied to the notes of a text slot.
        const SlotButtonContent content = slotButtonContent(1, textSlot(c.text), tenPerUnit);
        EXPECT_EQ(content.notes, (QStringList{QString(), c.preview,
                                              u"... text length: "_s + QString::number(c.count) +
                                                  u" characters"_s}));
    }
}

// Up to three paths are aligned to the bottom of the three lines, with empty lines above. From
// four on, the third line is needed for the count, so only two paths show. A file slot with no
// files stays enabled and has its caption, but its list of notes is empty.
TEST(SlotButtons, AFileSlotShowsUpToThreeFilesOrTwoAndACount)
{
    const QStringList files{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s, u"/e"_s};
    struct Case {
        qsizetype count;
        veltrane::app::Language language;
        QStringList notes;
    };
    const Case cases[] = {
        {1, English, {QString(), QString(), u"/a"_s}},
        {2, English, {QString(), u"/a"_s, u"/b"_s}},
        {3, English, {u"/a"_s, u"/b"_s, u"/c"_s}},
        {4, English, {u"/a"_s, u"/b"_s, u"... total files: 4"_s}},
        {5, English, {u"/a"_s, u"/b"_s, u"... total files: 5"_s}},
        {5, Russian, {u"/a"_s, u"/b"_s, u"... всего 5 файла(ов)"_s}},
        {0, English, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " files, language " << veltrane::app::storedNumber(c.language));
        const TextsIn texts(c.language);
        const SlotButtonContent content =
            slotButtonContent(3, fileSlot(files.first(c.count)), fivePerUnit);
        EXPECT_TRUE(content.enabled);
        EXPECT_EQ(content.caption,
                  c.language == English ? u"3. (15:45) files"_s : u"3. (15:45) файлы"_s);
        EXPECT_EQ(content.notes, c.notes);
    }
}

// A line of up to 200 px stays as it is. A wider one becomes its first 14 units, three dots and
// the longest end for which start and end together stay within 188 px, the dots not included. For
// the 210 px line that is 14 + 4 units = 180 px, since a fifth unit would make 190. If the start
// alone is too wide, no end is added, and a line shorter than 14 units still gets its dots.
TEST(SlotButtons, NoteLinesWiderThan200KeepTheirStartAndAsMuchEndAsFits)
{
    // 'W' is 50 px wide, every other unit 10 px.
    const NoteWidth wideW = [](const QString& line) {
        return static_cast<int>(line.size() + 4 * line.count(u'W')) * 10;
    };
    const QString head(14, u'h');
    struct Case {
        const char* name;
        QString line;
        NoteWidth width;
        QString fitted;
    };
    const Case cases[] = {
        {"exactly 200 px", QString(20, u'x'), tenPerUnit, QString(20, u'x')},
        {"190 px, above 188 but not 200", QString(19, u'x'), tenPerUnit, QString(19, u'x')},
        {"210 px", head + u"abcdefg"_s, tenPerUnit, head + u"...defg"_s},
        {"a long path", head + QString(80, u'm') + u"/end"_s, tenPerUnit, head + u".../end"_s},
        {"wide characters go first", head + u"WWWWbbbbbb"_s, wideW, head + u"...bbbb"_s},
        {"the start alone too wide", QString(30, u'x'), [](const QString&) { return 1000; },
         QString(14, u'x') + u"..."_s},
        {"shorter than the start and too wide", u"short"_s, [](const QString&) { return 1000; },
         u"short..."_s},
        {"the empty line", QString(), tenPerUnit, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int measures = 0;
        // Wraps the case's width function to count the calls fitNoteLine makes.
        const NoteWidth counted = [&](const QString& line) {
            ++measures;
            return c.width(line);
        };
        EXPECT_EQ(fitNoteLine(c.line, counted), c.fitted);
        // Allows one measurement of the whole line and at most one more per unit. The long path of
        // 98 units may thus be measured 99 times, so the cost can't grow faster than the length.
        EXPECT_LE(measures, c.line.size() + 1);
    }
}

TEST(SlotButtons, EveryFileLineIsFittedTheCountLineToo)
{
    // The path has 24 + 40 + 4 = 68 units, or 680 px. Its first 14 units are "/home/someone/", and
    // the four units of ".txt" are all the end that fits.
    const QString longPath = u"/home/someone/documents/"_s + QString(40, u'n') + u".txt"_s;
    const QString fitted = u"/home/someone/....txt"_s;
    const SlotButtonContent three =
        slotButtonContent(1, fileSlot({longPath, u"/short"_s, longPath}), tenPerUnit);
    EXPECT_EQ(three.notes, (QStringList{fitted, u"/short"_s, fitted}));

    // Every unit 20 px: the count line (18 units, 360 px) is fitted as well.
    const SlotButtonContent many =
        slotButtonContent(1, fileSlot({u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}),
                          [](const QString& line) { return static_cast<int>(line.size()) * 20; });
    // The first 14 units already take 280 px, so no end follows the dots. value() yields an empty
    // string if the third note is absent, so the test fails there without stopping the program.
    EXPECT_EQ(many.notes.value(2), u"... total file..."_s);
}

// The time label is stored in the slot and passes through unchanged, while the kind word, the
// empty caption and the count line are made anew in the current language on each repaint.
TEST(SlotButtons, SwitchingTheLanguageChangesKindWordsEmptyCaptionAndCountsNotTimeLabels)
{
    Slots slots;
    slots.record(1) = textSlot(u"ab\r\nc"_s, u"(07:08) "_s);
    slots.record(2) = fileSlot({u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}, u"(23:59) "_s);
    SlotButtons buttons(fivePerUnit);
    struct Case {
        veltrane::app::Language language;
        SlotButtonContent text;
        SlotButtonContent files;
        QString empty;
    };
    const Case cases[] = {
        {Russian,
         {true, u"1. (07:08) текст"_s, {QString(), u"ab c"_s, u"... длина текста 4 символ(ов)"_s}},
         {true, u"2. (23:59) файлы"_s, {u"/a"_s, u"/b"_s, u"... всего 4 файла(ов)"_s}},
         u"<<< Пустой слот >>>"_s},
        {English,
         {true, u"1. (07:08) text"_s, {QString(), u"ab c"_s, u"... text length: 4 characters"_s}},
         {true, u"2. (23:59) files"_s, {u"/a"_s, u"/b"_s, u"... total files: 4"_s}},
         u"<<< Empty slot >>>"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(veltrane::app::storedNumber(c.language));
        const TextsIn texts(c.language);
        buttons.repaintSlotButtons(slots.table);
        EXPECT_EQ(buttons.button(1), c.text);
        EXPECT_EQ(buttons.button(2), c.files);
        for (int n = 3; n <= 12; ++n)
            EXPECT_EQ(buttons.button(n).caption, c.empty) << n;
    }
}

TEST(SlotButtons, ButtonsKeepWhatTheyShowUntilTheNextRepaint)
{
    Slots slots;
    slots.record(1) = textSlot(u"one"_s);
    // Label and text are filled in on purpose: the kind None alone makes the slot empty.
    slots.record(2) = ClipSlot{SlotKind::None, {}, u"(15:45) "_s, u"two"_s};
    SlotButtons buttons(tenPerUnit);
    buttons.repaintSlotButtons(slots.table);
    EXPECT_FALSE(buttons.button(2).enabled);
    EXPECT_EQ(buttons.button(2).caption, u"<<< Empty slot >>>"_s);

    // Clearing the record doesn't touch the button, whose caption is the one made by the last
    // repaint.
    slots.record(1) = {};
    EXPECT_EQ(buttons.button(1).caption, u"1. (15:45) text"_s);
    buttons.repaintSlotButtons(slots.table);
    EXPECT_FALSE(buttons.button(1).enabled);
}

// Slots are numbered row by row: column 1 of row 4 comes after three full rows of two, so it is
// slot 7.
TEST(SlotCursor, StartsOnSlotTwelveAndMapsTheGrid)
{
    EXPECT_EQ(SlotCursor().slot(), 12);
    EXPECT_EQ((SlotCursor{1, 1}.slot()), 1);
    EXPECT_EQ((SlotCursor{2, 1}.slot()), 2);
    EXPECT_EQ((SlotCursor{1, 4}.slot()), 7);
    EXPECT_EQ((SlotCursor{2, 6}.slot()), 12);
    for (int s = 1; s <= 12; ++s)
        EXPECT_EQ(cursorOn(s).slot(), s);
}

// Previous and Next follow the numbers round the ring. Up and Down go by two, staying in their
// column, and change column at the ends: Down from 11 goes to 2 and from 12 to 1, and Up undoes
// exactly that. Whether a slot is filled plays no part in a single step.
TEST(SlotCursor, EachRuleStepsThroughTheGridWithItsWrapArounds)
{
    struct Case {
        CursorMove move;
        const char* name;
        std::array<int, 12> nextOf;
    };
    const Case cases[] = {
        {CursorMove::Previous, "Previous", {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {CursorMove::Next, "Next", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}},
        {CursorMove::Up, "Up", {12, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {CursorMove::Down, "Down", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 1}},
    };
    for (const Case& c : cases) {
        for (int s = 1; s <= 12; ++s) {
            SCOPED_TRACE(testing::Message() << c.name << " from " << s);
            SlotCursor cursor = cursorOn(s);
            cursor.step(c.move);
            EXPECT_EQ(cursor.slot(), c.nextOf.at(static_cast<std::size_t>(s - 1)));
            // The slot number alone wouldn't prove the position: column 3 of row 1 could give the
            // same number as column 1 of row 2.
            EXPECT_TRUE(cursor.column >= 1 && cursor.column <= 2 && cursor.row >= 1 &&
                        cursor.row <= 6);
        }
    }
}

// Adds Show to the four moves, so that one table of cases can cover both entry points.
enum class Action { Previous, Next, Up, Down, Show };

void apply(SlotButtons& buttons, Action action, const SlotAt& table)
{
    switch (action) {
    case Action::Previous:
        return buttons.move(CursorMove::Previous, table);
    case Action::Next:
        return buttons.move(CursorMove::Next, table);
    case Action::Up:
        return buttons.move(CursorMove::Up, table);
    case Action::Down:
        return buttons.move(CursorMove::Down, table);
    case Action::Show:
        return buttons.show(table);
    }
}

// A move takes at least one step and goes on in the same direction until it meets a filled slot or
// reaches slot 1, filled or not. Down from 10 with 12 empty thus ends on 1. Show stays on a filled
// slot and otherwise walks back like Previous, from 12 to 5 when only 1 to 5 are filled. Ending on
// an empty slot 1, a move leaves the old highlight alone, but Show clears it.
TEST(SlotCursor, MovesSkipEmptySlotsAndStopOnAnEmptySlotOne)
{
    const std::initializer_list<int> allFilled{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        const char* name;
        std::initializer_list<int> filled;
        int start;
        // The cursor's button is highlighted before the action.
        bool painted;
        Action action;
        int end;
        // The highlighted button afterwards, 0 for none; it differs from the end slot when the
        // walk stops on an empty slot 1.
        int highlight;
    };
    const Case cases[] = {
        {"Next from 5 walks past the empty 6..12 to 1",
         {1, 2, 3, 4, 5},
         5,
         true,
         Action::Next,
         1,
         1},
        {"Next from 5 stops on an empty 1, the old highlight stays",
         {2, 3, 4, 5},
         5,
         true,
         Action::Next,
         1,
         5},
        {"Next to a filled neighbour", allFilled, 7, false, Action::Next, 8, 8},
        {"Next wraps from 12 to 1", allFilled, 12, true, Action::Next, 1, 1},
        {"Previous wraps from 1 to 12", allFilled, 1, true, Action::Previous, 12, 12},
        {"Previous skips an empty 2", {1, 3}, 3, true, Action::Previous, 1, 1},
        {"Previous from 1 walks back over the empty end",
         {1, 2, 3},
         1,
         true,
         Action::Previous,
         3,
         3},
        {"Up from 1 to 12", allFilled, 1, false, Action::Up, 12, 12},
        {"Up from 2 to 11", allFilled, 2, false, Action::Up, 11, 11},
        {"Up skips an empty 4", {1, 2, 6}, 6, true, Action::Up, 2, 2},
        {"Up from 3 stops on an empty 1, the old highlight stays",
         {3, 4},
         3,
         true,
         Action::Up,
         1,
         3},
        {"Down from 11 to 2", allFilled, 11, false, Action::Down, 2, 2},
        {"Down from 12 to 1", allFilled, 12, false, Action::Down, 1, 1},
        {"Down from 9 past the empty 11 to 2", {1, 2, 9}, 9, true, Action::Down, 2, 2},
        {"Down from 10 over an empty 12 stops on an empty 1",
         {2, 10},
         10,
         true,
         Action::Down,
         1,
         10},
        {"Show on a filled slot", {1, 2, 3}, 2, false, Action::Show, 2, 2},
        {"Show on an empty slot lands on the filled one before",
         {1, 2, 3, 4, 5},
         12,
         false,
         Action::Show,
         5,
         5},
        {"Show on an empty slot with an empty 1 clears the highlight",
         {4, 5},
         3,
         true,
         Action::Show,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slots slots(c.filled);
        SlotButtons buttons(tenPerUnit, cursorOn(c.start));
        if (c.painted)
            buttons.markCursorButton(slots.table);
        // Makes sure of the starting highlight, without which a highlight that "stays" would prove
        // nothing. Marking works even for the empty start slot 3 of the last case, since only slot
        // 1 is checked for being empty.
        ASSERT_EQ(buttons.cursorButton(), c.painted ? c.start : 0);
        apply(buttons, c.action, slots.table);
        EXPECT_EQ(buttons.slotUnderCursor(), c.end);
        EXPECT_EQ(buttons.cursorButton(), c.highlight);
    }
}

// Stopping at slot 1 is what ends the walk when nothing is filled. Up from 1 is the longest way:
// 12, 10, 8, 6, 4, 2, 11, 9, 7, 5, 3 and back to 1.
TEST(SlotCursor, WithEverySlotEmptyEveryActionEndsOnSlotOneWithoutHighlight)
{
    Slots empty;
    for (const Action action :
         {Action::Previous, Action::Next, Action::Up, Action::Down, Action::Show}) {
        for (const int start : {1, 2, 7, 12}) {
            SCOPED_TRACE(testing::Message()
                         << "action " << static_cast<int>(action) << " from " << start);
            SlotButtons buttons(tenPerUnit, cursorOn(start));
            apply(buttons, action, empty.table);
            EXPECT_EQ(buttons.cursor(), (SlotCursor{1, 1}));
            EXPECT_EQ(buttons.cursorButton(), 0);
        }
    }
}

TEST(SlotCursor, RepaintColorButtonMarksTheCursorsButtonUnlessOnAnEmptySlotOne)
{
    struct Case {
        const char* name;
        std::initializer_list<int> filled;
        int cursor;
        int highlight;
    };
    const Case cases[] = {
        {"a filled slot", {1, 2, 3}, 3, 3},
        {"slot 1 filled", {1}, 1, 1},
        {"slot 1 empty", {2}, 1, 0},
        {"another empty slot is not looked at", {1}, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slots slots(c.filled);
        SlotButtons buttons(tenPerUnit, cursorOn(c.cursor));
        buttons.markCursorButton(slots.table);
        EXPECT_EQ(buttons.cursorButton(), c.highlight);
        // Removing the highlight leaves the cursor where it is, so a later mark can find its
        // button again.
        buttons.paintAllNormal();
        EXPECT_EQ(buttons.cursorButton(), 0);
        EXPECT_EQ(buttons.slotUnderCursor(), c.cursor);
    }
}

} // namespace
