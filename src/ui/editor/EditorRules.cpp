/*
 * Works out what the slot editor shows and does from plain values: symbol counts, button
 * visibility, what to run, save names and window geometry. The functions keep no state and touch
 * no widget; the window passes in texts, rectangles and pointer positions and applies the results.
 * A drag of the grip needs two of them in order, gripOffset at the press and then gripResize with
 * that offset on each move.
 */
#include "ui/editor/EditorRules.h"

#include "ui/common/SnapRules.h"
#include "ui/editor/EditorTexts.h"

#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltrane::ui::editor {

// A line break is LF, or CR LF in a pasted or captured text; either counts as one symbol.
qsizetype symbolsCountingBreaks(QStringView text)
{
    return text.size() - text.count(u"\r\n");
}

qsizetype symbolsWithoutBreaks(QStringView text)
{
    // The CR of a CR LF pair is already off, so only the LF is left to take away: "a\r\nb" has 4
    // units, 3 symbols with its break and 2 without.
    return symbolsCountingBreaks(text) - text.count(u'\n');
}

QString counterLine(TextCount count)
{
    // arg() fills the lowest numbered mark first, so the rows must come before the symbols.
    return CounterLine.text().arg(count.rows).arg(count.symbols);
}

ButtonVisibility buttonsFor(capture::EditedSlot edited, capture::EditedKind kind, bool textEmpty)
{
    return {!textEmpty, capture::isAcceptOffered(edited, kind, textEmpty)};
}

RunTarget runTargetFor(const QString& text, const QString& base)
{
    if (text.isEmpty())
        return {};
    const QString path = capture::absoluteEditorPath(text, base);
    const QFileInfo info(path);
    // A folder can carry the executable flag too; isFile() keeps it out of Start, so that it is
    // opened instead.
    if (info.isFile() && info.isExecutable())
        return {RunAction::Start, path};
    if (info.exists())
        return {RunAction::Open, path};
    const QUrl url(text, QUrl::StrictMode);
    // A scheme of one letter would be a drive, and a bare word is no address.
    if (url.isValid() && url.scheme().size() > 1 &&
        (!url.host().isEmpty() || url.scheme() == u"mailto"))
        return {RunAction::Open, text};
    return {};
}

QString saveFileName(const QString& typed, SaveFilter filter)
{
    // "notes" becomes "notes.txt", and "notes.TXT" becomes "notes.TXT.txt".
    if (filter == SaveFilter::TextFiles && !typed.endsWith(u".txt"))
        return typed + u".txt"_s;
    return typed;
}

EditorLayout layoutFor(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    constexpr QSize button{17, 16};
    constexpr QSize grip{11, 11};
    constexpr QSize corner{5, 5};
    constexpr QPoint editTopLeft{8, 51};
    constexpr QPoint pagerTopLeft{9, -6};
    EditorLayout layout;
    layout.close = QRect(QPoint(w - button.width() - 8, 0), button);
    layout.pin = QRect(QPoint(w - 2 * button.width() - 9, 0), button);
    layout.pager = QRect(pagerTopLeft, QSize(w - pagerTopLeft.x() - 49, 49));
    // At 440 x 409 this gives 424 x 347 at (8, 51). The counter then starts at y = 396 and covers
    // the box's last two pixel rows.
    layout.edit = QRect(editTopLeft, QSize(w - editTopLeft.x() - 8, h - editTopLeft.y() - 11));
    layout.counter = QRect(QPoint(11, layout.edit.y() + layout.edit.height() - 2),
                           QSize(layout.edit.width() - 24, 13));
    layout.grip = QRect(QPoint(w - grip.width() - 4, h - grip.height() - 2), grip);
    layout.topRightCorner = QRect(QPoint(w - 5, 0), corner);
    layout.bottomRightCorner = QRect(QPoint(w - 5, h - 5), corner);
    layout.bottomLeftCorner = QRect(QPoint(0, h - 5), corner);
    return layout;
}

QPoint gripOffset(const QRect& frame, QPoint inGrip, QPoint pointer)
{
    return {frame.x() + frame.width() + inGrip.x() - pointer.x(),
            frame.y() + frame.height() + inGrip.y() - pointer.y()};
}

QSize gripResize(const QRect& frame, QPoint offset, QPoint pointer, QSize workArea)
{
    const auto fit = [](int wanted, int minimum, int maximum) {
        if (wanted <= minimum)
            return minimum;
        return wanted > maximum ? maximum : wanted;
    };
    // Measured from the frame's top left corner, which a drag leaves in place.
    return {fit(pointer.x() + offset.x() - frame.x(), DesignSize.width(), workArea.width()),
            fit(pointer.y() + offset.y() - frame.y(), DesignSize.height(), workArea.height())};
}

QPoint placeWhenShown(const QRect& editor, const QRect& mainWindow, const QRect& workArea)
{
    QPoint place = editor.topLeft();
    // With the main window at x = 1000 and an editor 440 wide, x becomes 555.
    if (place == QPoint(-9, -9))
        place = {mainWindow.x() - editor.width() - 5, mainWindow.y()};
    return keepInside(place, editor.size(), workArea);
}

} // namespace veltrane::ui::editor
