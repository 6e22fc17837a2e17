#pragma once

#include "capture/ClipSlot.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace veltrane::ui {

// What one slot button shows: an empty slot is disabled and has no note lines, a filled one has
// three (a file slot without files none).
struct SlotButtonContent {
    bool enabled = false;
    QString caption;
    QStringList notes;

    bool operator==(const SlotButtonContent&) const = default;
};

// The pixel width of a note line in the note font.
using NoteWidth = std::function<int(const QString&)>;

// A note line wider than NoteFitWidth loses characters after its first NoteKeptHead until it is
// no wider than NoteFitTarget, and gets "..." where they were.
inline constexpr int NoteFitWidth = 200;
inline constexpr int NoteFitTarget = 188;
inline constexpr qsizetype NoteKeptHead = 14;
// A text slot previews this many UTF-16 units of its text.
inline constexpr qsizetype PreviewLength = 37;

// The line as a note of a file slot shows it. Ends after at most one measure per character even
// when the first NoteKeptHead characters alone are too wide.
QString fitNoteLine(QString line, const NoteWidth& width);
// The start of the text with each CR LF pair inside it turned into one blank.
QString textPreview(const QString& text);
// The length of the text with its carriage returns not counted.
qsizetype textCount(const QString& text);
// Only the two known kinds count as an entry.
bool isFilled(const capture::ClipSlot& slot);
// Button `n` showing `slot`.
SlotButtonContent slotButtonContent(int n, const capture::ClipSlot& slot, const NoteWidth& width);

// The slot numbers of the button grid by [column - 1][row - 1]: left to right, then top down.
inline constexpr int SlotColumns = 2;
inline constexpr int SlotRows = 6;
inline constexpr std::array<std::array<int, SlotRows>, SlotColumns> SlotGrid{
    {{1, 3, 5, 7, 9, 11}, {2, 4, 6, 8, 10, 12}}};

enum class CursorMove { Previous, Next, Up, Down };

// The keyboard cursor on the grid; it starts on slot 12.
struct SlotCursor {
    int column = 2;
    int row = 6;

    int slot() const { return SlotGrid.at(index(column)).at(index(row)); }
    // One application of the move's rule; empty slots are not looked at.
    void step(CursorMove move);

    bool operator==(const SlotCursor&) const = default;

private:
    static std::size_t index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }
};

// The entry of slot `n` (1..12); an empty one for a slot without.
using SlotAt = std::function<const capture::ClipSlot&(int n)>;

// What the twelve slot buttons show and which of them carries the cursor colours. The content
// changes only through repaintSlotButtons, the colours only through markCursorButton and
// paintAllNormal, so between calls the buttons keep what they showed.
class SlotButtons {
public:
    explicit SlotButtons(NoteWidth noteWidth, SlotCursor cursor = {});

    // Rebuilds the content of all twelve buttons from the slots.
    void repaintSlotButtons(const SlotAt& slotAt);
    // Button `n`, 1..12.
    const SlotButtonContent& button(int n) const;

    // Gives the cursor colours to the button under the cursor, or to none when the cursor is on
    // slot 1 and slot 1 is empty.
    void markCursorButton(const SlotAt& slotAt);
    // Every button in the normal colours.
    void paintAllNormal() { m_cursorButton = 0; }
    // The button in the cursor colours, or 0.
    int cursorButton() const { return m_cursorButton; }

    const SlotCursor& cursor() const { return m_cursor; }
    int slotUnderCursor() const { return m_cursor.slot(); }

    // Steps until the cursor is on a filled slot and repaints the colours; on slot 1 while it is
    // empty the move stops there and the colours stay as they were.
    void move(CursorMove move, const SlotAt& slotAt);
    // Highlights the slot under the cursor or, when it is empty, the nearest filled one before.
    void show(const SlotAt& slotAt);

private:
    bool onEmptyFirstSlot(const SlotAt& slotAt) const;

    NoteWidth m_noteWidth;
    std::array<SlotButtonContent, capture::SlotCount> m_buttons;
    SlotCursor m_cursor;
    int m_cursorButton = 0;
};

} // namespace veltrane::ui
