/*
 * Turns clipboard slots into button captions and note lines, and moves a keyboard cursor over the
 * grid of buttons. Slots are read through the SlotAt callback on each call; what is kept is the
 * built content, the cursor and the number of the coloured button. Content and colours are
 * refreshed separately, so a change to the slots shows only after repaintSlotButtons, and a cursor
 * move leaves the content alone.
 */
#include "ui/main/SlotButtons.h"

#include "ui/main/MainWindowTexts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::ui {

QString fitNoteLine(QString line, const NoteWidth& width)
{
    if (width(line) <= NoteFitWidth)
        return line;
    while (line.size() > NoteKeptHead && width(line) > NoteFitTarget)
        line.remove(NoteKeptHead, 1);
    // QString::insert pads with blanks when the position is past the end, so a wide line of fewer
    // than 14 characters gets its dots at its end.
    line.insert(std::min(line.size(), NoteKeptHead), u"..."_s);
    return line;
}

// A replaced pair leaves a blank, which cannot start or end another pair, so one pass finds all.
QString textPreview(const QString& text)
{
    // Cutting comes first, so a pair split by the limit leaves its lone CR in the preview.
    QString preview = text.left(PreviewLength);
    preview.replace(u"\r\n"_s, u" "_s);
    return preview;
}

qsizetype textCount(const QString& text)
{
    // "a\r\nb" has four units and counts as 3.
    return text.size() - text.count(u'\r');
}

bool isFilled(const capture::ClipSlot& slot)
{
    return slot.kind != capture::SlotKind::None;
}

SlotButtonContent slotButtonContent(int n, const capture::ClipSlot& slot, const NoteWidth& width)
{
    if (!isFilled(slot))
        return {false, mainwindow::EmptySlotCaption.text(), {}};
    const QString head = QString::number(n) + u". "_s + slot.timeLabel;
    if (slot.kind == capture::SlotKind::Text) {
        return {
            true,
            head + mainwindow::TextKindWord.text(),
            {QString(), textPreview(slot.text), mainwindow::textLengthLine(textCount(slot.text))}};
    }
    // One or two files take the lowest lines; more than three end in a count line.
    const QStringList& files = slot.files;
    // Five files give the first two names and a count line saying 5; no files leave the list
    // empty.
    QStringList notes;
    if (files.size() == 1)
        notes = {QString(), QString(), files[0]};
    else if (files.size() == 2)
        notes = {QString(), files[0], files[1]};
    else if (files.size() == 3)
        notes = files;
    else if (files.size() > 3)
        notes = {files[0], files[1], mainwindow::fileCountLine(files.size())};
    for (QString& line : notes)
        line = fitNoteLine(line, width);
    return {true, head + mainwindow::FilesKindWord.text(), notes};
}

void SlotCursor::step(CursorMove move)
{
    switch (move) {
    case CursorMove::Previous:
        if (column == 2) {
            column = 1;
        } else {
            // Slot 3 goes back to slot 2, and slot 1 wraps to slot 12.
            column = 2;
            row = row > 1 ? row - 1 : SlotRows;
        }
        break;
    case CursorMove::Next:
        if (column == 1) {
            column = 2;
        } else {
            column = 1;
            row = row < SlotRows ? row + 1 : 1;
        }
        break;
    case CursorMove::Up:
        if (row > 1) {
            --row;
        } else {
            // 3 - column swaps 1 and 2, so going up from slot 2 leads to slot 11.
            column = 3 - column;
            row = SlotRows;
        }
        break;
    case CursorMove::Down:
        if (row < SlotRows) {
            ++row;
        } else {
            column = 3 - column;
            row = 1;
        }
        break;
    }
}

SlotButtons::SlotButtons(NoteWidth noteWidth, SlotCursor cursor)
    : m_noteWidth(std::move(noteWidth)), m_cursor(cursor)
{}

void SlotButtons::repaintSlotButtons(const SlotAt& slotAt)
{
    for (int n = capture::SlotCount; n >= 1; --n)
        m_buttons.at(static_cast<std::size_t>(n - 1)) =
            slotButtonContent(n, slotAt(n), m_noteWidth);
}

const SlotButtonContent& SlotButtons::button(int n) const
{
    // Button 0 or 13 makes at() throw std::out_of_range.
    return m_buttons.at(static_cast<std::size_t>(n - 1));
}

bool SlotButtons::onEmptyFirstSlot(const SlotAt& slotAt) const
{
    return m_cursor.column == 1 && m_cursor.row == 1 && !isFilled(slotAt(1));
}

void SlotButtons::markCursorButton(const SlotAt& slotAt)
{
    m_cursorButton = onEmptyFirstSlot(slotAt) ? 0 : m_cursor.slot();
}

// Every rule runs through all twelve places in one cycle that passes slot 1, so the move ends on
// a filled slot or on slot 1 within twelve steps.
void SlotButtons::move(CursorMove move, const SlotAt& slotAt)
{
    for (int steps = 0; steps < capture::SlotCount; ++steps) {
        // Stepping before looking makes a move leave a filled slot. With only slot 3 filled, Next
        // from there stops on empty slot 1 and slot 3 keeps the colours.
        m_cursor.step(move);
        if (onEmptyFirstSlot(slotAt))
            return;
        if (isFilled(slotAt(m_cursor.slot()))) {
            markCursorButton(slotAt);
            return;
        }
    }
}

void SlotButtons::show(const SlotAt& slotAt)
{
    if (!isFilled(slotAt(m_cursor.slot())))
        move(CursorMove::Previous, slotAt);
    // Needed even after move(), which returns without marking on an empty slot 1; here that case
    // clears the colours.
    markCursorButton(slotAt);
}

} // namespace veltrane::ui
