/*
 * Measures the texts in a window against the room they have and describes what does not fit.
 * textFaults() walks the visible descendants: tab bars go to tabFaults(), while other controls
 * with a text pass through overflow() for their own size and cutByParent() for what sticks out of
 * the parent. Those controls are also collected and compared in pairs for overlaps. Sizes come
 * from the current fonts, style and layout, so language and page must be in place before the call.
 */
#include "TextFit.h"

#include "ui/common/GlowButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::test {
namespace {

// Room a push button's frame takes on each side of its text.
constexpr int ButtonPadding = 4;

// isVisibleTo() asks whether the widget would show if the window did, so a window that is still
// hidden can be measured too. A control squeezed to no width counts as not shown.
bool shows(const QWidget& widget, const QWidget& window)
{
    return widget.isVisibleTo(&window) && widget.width() > 0;
}

// What the control's text needs beyond its rectangle, or an empty string when it fits.
QString overflow(const QWidget& control)
{
    // The kinds are told apart by casts, and the first match decides how the text is measured.
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty())
            return {};
        // A wrapped text takes the width it is given and grows downwards, so its height is what
        // can be too large.
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            return needed > label->height()
                       ? u"needs %1 px of height, has %2"_s.arg(needed).arg(label->height())
                       : QString();
        }
        // The hint includes the label's margins, which the bare text width would miss.
        const QSize needed = label->sizeHint();
        if (needed.width() > label->width())
            return u"needs %1 px, has %2"_s.arg(needed.width()).arg(label->width());
        if (label->fontMetrics().height() > label->height())
            return u"needs %1 px of height, has %2"_s.arg(label->fontMetrics().height())
                .arg(label->height());
        return {};
    }
    if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
        // Its longest item, so that whichever is chosen shows whole; measured here, as the list
        // may keep a width it worked out for the items of another language.
        int longest = 0;
        for (int i = 0; i < list->count(); ++i)
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        QStyleOptionComboBox option;
        // Takes the font metrics, state and direction from the list, since the style works out the
        // size from the option.
        option.initFrom(list);
        // The style adds its frame and arrow to the longest item, so the result compares with the
        // whole width of the list.
        const int needed =
            list->style()
                ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                   QSize(longest, list->fontMetrics().height()), list)
                .width();
        return needed > list->width() ? u"needs %1 px, has %2"_s.arg(needed).arg(list->width())
                                      : QString();
    }
    // Has its own branch because its text is the caption, drawn in captionFont() and not measured
    // with the widget's own font. A caption of 50 px needs 50 + 2 × 4 = 58 px.
    if (const auto* glow = qobject_cast<const ui::GlowButton*>(&control)) {
        const int needed =
            QFontMetrics(ui::GlowButton::captionFont()).horizontalAdvance(glow->caption()) +
            2 * ButtonPadding;
        return !glow->caption().isEmpty() && needed > glow->width()
                   ? u"needs %1 px, has %2"_s.arg(needed).arg(glow->width())
                   : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        if (button->text().isEmpty())
            return {};
        // A check box or radio button also needs room for its mark and the gap beside it, which
        // its size hint includes. For other buttons the text and the padding are enough.
        const bool box =
            qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
        const int needed =
            box ? button->sizeHint().width()
                : button->fontMetrics().horizontalAdvance(button->text()) + 2 * ButtonPadding;
        return needed > button->width() ? u"needs %1 px, has %2"_s.arg(needed).arg(button->width())
                                        : QString();
    }
    return {};
}

// The text by which a fault names its control. An empty result also makes textFaults() skip the
// control, so a kind that is to be checked has to be known here as well as in overflow().
QString textOf(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* glow = qobject_cast<const ui::GlowButton*>(&control))
        return glow->caption();
    if (const auto* list = qobject_cast<const QComboBox*>(&control))
        return list->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    return {};
}

// A child is cut off where it leaves its parent's rectangle.
QString cutByParent(const QWidget& control, const QRect& shown)
{
    // The control must have a parent. `shown` is in that parent's coordinates, where the parent's
    // own rectangle starts at (0, 0).
    const QRect parent = control.parentWidget()->rect();
    return parent.contains(shown)
               ? QString()
               : u"cut off by its parent: (%1, %2, %3 x %4) outside (0, 0, %5 x %6)"_s
                     .arg(shown.x())
                     .arg(shown.y())
                     .arg(shown.width())
                     .arg(shown.height())
                     .arg(parent.width())
                     .arg(parent.height());
}

// Where the control draws: a label its text as aligned, a check box or radio button its box and
// text from the left, any other button its whole frame.
QRect drawnRect(const QWidget& control)
{
    const QRect whole = control.geometry();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // The size is cut down to the label's rectangle below, so a text too large for its label
        // is reported by overflow() and not a second time as cut off by the parent.
        const QSize text = label->wordWrap()
                               ? QSize(label->width(), label->heightForWidth(label->width()))
                               : label->sizeHint();
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                   text.boundedTo(whole.size()), whole);
    }
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return {whole.topLeft(), control.sizeHint().boundedTo(whole.size())};
    return whole;
}

// Adds the faults of a tab bar: the bar as a whole against its parent's width, then each tab's
// text against the room the style leaves for it and against the parent's rectangle.
void tabFaults(const QTabBar& tabs, QStringList& faults)
{
    if (tabs.sizeHint().width() > tabs.parentWidget()->width())
        faults.append(u"tabs need %1 px, have %2"_s.arg(tabs.sizeHint().width())
                          .arg(tabs.parentWidget()->width()));
    for (int i = 0; i < tabs.count(); ++i) {
        const int needed = tabs.fontMetrics().horizontalAdvance(tabs.tabText(i));
        // Filled by hand with what is needed to ask the style for the text's place: the bar's
        // general state, the tab's rectangle and its text.
        QStyleOptionTab option;
        option.initFrom(&tabs);
        option.rect = tabs.tabRect(i);
        option.text = tabs.tabText(i);
        const QRect text = tabs.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &tabs);
        if (needed > text.width())
            faults.append(u"tab \"%1\": needs %2 px, has %3"_s.arg(tabs.tabText(i))
                              .arg(needed)
                              .arg(text.width()));
        // The text's line, centred in the room the style gives it.
        const QRect line(text.x(), text.center().y() - tabs.fontMetrics().height() / 2, needed,
                         tabs.fontMetrics().height());
        // The line is in the bar's coordinates; moving it by the bar's position turns it into the
        // parent's, which cutByParent() expects.
        const QString cut = cutByParent(tabs, line.translated(tabs.pos()));
        if (!cut.isEmpty())
            faults.append(u"tab \"%1\": %2"_s.arg(tabs.tabText(i), cut));
    }
}

} // namespace

QStringList textFaults(const QWidget& window)
{
    QStringList faults;
    QList<const QWidget*> texts;
    // Takes in descendants at every depth, so controls inside nested panels are checked too, each
    // against its direct parent.
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!shows(*child, window))
            continue;
        // A tab bar is left out of `texts`, so it takes no part in the overlap check.
        if (const auto* tabs = qobject_cast<const QTabBar*>(child)) {
            tabFaults(*tabs, faults);
            continue;
        }
        if (textOf(*child).isEmpty())
            continue;
        texts.append(child);
        // Both checks run, so one control can give two lines: one for its size and one for its
        // place.
        for (const QString& problem : {overflow(*child), cutByParent(*child, drawnRect(*child))}) {
            if (!problem.isEmpty())
                faults.append(u"\"%1\": %2"_s.arg(textOf(*child), problem));
        }
    }
    // Starting j after i compares each pair once: three texts give 0-1, 0-2 and 1-2. Geometries
    // are relative to the parent, so they are comparable only between controls that share one.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            if (texts[i]->parentWidget() == texts[j]->parentWidget() &&
                texts[i]->geometry().intersects(texts[j]->geometry()))
                faults.append(
                    u"\"%1\" overlaps \"%2\""_s.arg(textOf(*texts[i]), textOf(*texts[j])));
        }
    }
    return faults;
}

} // namespace veltrane::test
