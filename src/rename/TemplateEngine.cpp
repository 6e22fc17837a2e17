/*
 * Turns a rename template and a file's old path into the new text, and supports the menu that puts
 * tags into a template. A `TemplateExpander` splits its template once on construction; `expand`
 * then chooses for each file between joining the ready pieces and replacing tag after tag. Both
 * routes call `randomText` exactly once, so the generator advances alike on either, and both end
 * in the deletion of characters. `Rename_template` wraps the same path for a single file.
 */
#include "rename/TemplateEngine.h"

#include "rename/PathPieces.h"
#include "text/TextRules.h"

#include <QCoreApplication>

#include <algorithm>

namespace veltrane::rename {

namespace {

constexpr qsizetype RandomLength = 8;

// Expands one tag in place; a template without the tag is left as it is, uncopied.
void expandTag(QString& text, QStringView tag, QStringView value)
{
    if (text.contains(tag)) {
        text = text::ReplaceStr(text, tag, value);
    }
}

} // namespace

// The context given to `translate` has to match the one in the `QT_TRANSLATE_NOOP` marks of
// `TemplateTags`; otherwise the lookup finds nothing and the English description is shown.
QString tagCaption(const TemplateTag& item)
{
    QString caption = QCoreApplication::translate("Renamer", item.description);
    caption += u" - ";
    caption += item.tag;
    return caption;
}

QString randomText(QRandomGenerator& random)
{
    QString text;
    text.reserve(RandomLength);
    while (text.size() < RandomLength) {
        // Each pass draws twice, first the case and then the character. Swapping the two would
        // give other texts for the same seed.
        const bool lower = random.bounded(2) == 0;
        // A space drawn first is dropped on the next pass. As that happens before anything else is
        // appended, at most one leading space exists at a time.
        if (!text.isEmpty() && text.front() == u' ') {
            text.remove(0, 1);
        }
        const QChar drawn = RandomAlphabet[random.bounded(static_cast<int>(RandomAlphabet.size()))];
        text.append(lower ? drawn.toLower() : drawn);
        // A space in the eighth place is cut at once, which leaves seven characters and keeps the
        // loop running until another character ends the text.
        if (text.size() == RandomLength && text.back() == u' ') {
            text.chop(1);
        }
    }
    return text;
}

QString counterText(qint64 value, CounterBase base, int digits)
{
    QString text;
    if (base == CounterBase::Hexadecimal) {
        text = QString::number(value, 16).toUpper();
        // Ten gives "A" and then "0A"; with four digits the padding below makes it "000A". A
        // `digits` no larger than the length adds nothing.
        if (text.size() < 2) {
            text.prepend(u'0');
        }
    } else {
        text = QString::number(value);
    }
    if (text.size() < digits) {
        text.prepend(QString(digits - text.size(), u'0'));
    }
    return text;
}

QString startValuePreview(qint64 startValue, int digits)
{
    return counterText(startValue, CounterBase::Hexadecimal, digits);
}

// The expander lives for this call only, so the template is split anew each time. For many files,
// keep one `TemplateExpander` instead.
QString Rename_template(qint64 counterValue, QStringView templateText, QStringView oldPath,
                        const RenameSettings& settings, QRandomGenerator& random)
{
    return TemplateExpander(templateText, settings).expand(counterValue, oldPath, random);
}

TemplateExpander::TemplateExpander(QStringView templateText, const RenameSettings& settings)
    : templateText_(templateText), settings_(settings)
{
    splittable_ = split();
}

// Cuts the template into `pieces_` and returns false at the first angle bracket that isn't part of
// a whole tag. The pieces gathered until then stay behind, but `expand` checks `splittable_`
// before using them. "a<<Counter>>b" becomes literal (0, 1), tag 0 at (1, 11) and literal (12, 1).
bool TemplateExpander::split()
{
    const qsizetype size = templateText_.size();
    qsizetype literalFrom = 0;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = templateText_[i];
        if (c == u'>') {
            return false;
        }
        if (c != u'<') {
            ++i;
            continue;
        }
        const QStringView rest = templateText_.sliced(i);
        // Every tag ends in its closing brackets, so none is the beginning of another and the
        // order of the search doesn't affect the match.
        const auto tag =
            std::find_if(TemplateTags.begin(), TemplateTags.end(),
                         [rest](const TemplateTag& t) { return rest.startsWith(t.tag); });
        if (tag == TemplateTags.end()) {
            return false;
        }
        if (i > literalFrom) {
            pieces_.push_back({-1, literalFrom, i - literalFrom});
        }
        const auto index = static_cast<int>(tag - TemplateTags.begin());
        pieces_.push_back({index, i, tag->tag.size()});
        // Index 0 is the counter tag, so that entry must stay first in `TemplateTags`.
        hasCounter_ = hasCounter_ || index == 0;
        i += tag->tag.size();
        literalFrom = i;
    }
    if (size > literalFrom) {
        pieces_.push_back({-1, literalFrom, size - literalFrom});
    }
    return true;
}

QString TemplateExpander::expand(qint64 counterValue, QStringView oldPath,
                                 QRandomGenerator& random) const
{
    // A path with brackets may itself bring in a tag: for a file named "<<Counter>>", the template
    // "<<Filename>>" ends up as the counter. Only the step-by-step route reproduces that.
    const bool plainPath = !oldPath.contains(u'<') && !oldPath.contains(u'>');
    QString text = splittable_ && plainPath ? assemble(counterValue, oldPath, random)
                                            : expandStepByStep(counterValue, oldPath, random);
    deleteCharacters(text);
    return text;
}

QString TemplateExpander::expandStepByStep(qint64 counterValue, QStringView oldPath,
                                           QRandomGenerator& random) const
{
    // The order matters: a later tag is also expanded inside what an earlier one inserted.
    QString text = templateText_.toString();
    expandTag(text, u"<<Filename>>", fileName(oldPath));
    expandTag(text, u"<<Filename not ext>>", ExtractFileNameExcludeExt(oldPath));
    expandTag(text, u"<<Fulldir>>", oldPath);
    expandTag(text, u"<<Dirname>>", fileName(fileFolder(oldPath)));
    expandTag(text, u"<<Dirname not filename>>", fileFolder(oldPath));
    expandTag(text, u"<<Ext not filename>>", fileExtension(oldPath));
    const QString random8 = randomText(random);
    expandTag(text, u"<<Random>>", random8);
    const QStringView counterTag = u"<<Counter>>";
    if (text.contains(counterTag)) {
        text = text::ReplaceStr(text, counterTag,
                                counterText(counterValue, settings_.counterBase, settings_.digits));
    }
    return text;
}

QString TemplateExpander::assemble(qint64 counterValue, QStringView oldPath,
                                   QRandomGenerator& random) const
{
    const QString random8 = randomText(random);
    // Left empty when no piece has index 0, in which case this slot of `values` isn't read.
    const QString counter = hasCounter_
                                ? counterText(counterValue, settings_.counterBase, settings_.digits)
                                : QString();
    const QStringView name = fileName(oldPath);
    const QStringView extension = fileExtension(name);
    const QStringView folder = fileFolder(oldPath);
    // In the order of `TemplateTags`.
    const std::array<QStringView, TemplateTags.size()> values{
        counter,          name,   name.chopped(extension.size()), extension, oldPath, folder,
        fileName(folder), random8};
    const auto pieceText = [&](const Piece& piece) {
        return piece.tag < 0 ? templateText_.sliced(piece.from, piece.size)
                             : values[static_cast<std::size_t>(piece.tag)];
    };
    // The first pass only adds up lengths, so that the second appends into memory reserved once.
    qsizetype size = 0;
    for (const Piece& piece : pieces_) {
        size += pieceText(piece).size();
    }
    QString text;
    text.reserve(size);
    for (const Piece& piece : pieces_) {
        text.append(pieceText(piece));
    }
    return text;
}

void TemplateExpander::deleteCharacters(QString& text) const
{
    // QString::remove stops at the end of the text when fewer characters remain.
    if (settings_.deleteCharacters && settings_.deleteFrom >= 1 && settings_.deleteCount >= 1 &&
        settings_.deleteFrom <= text.size()) {
        text.remove(settings_.deleteFrom - 1, settings_.deleteCount);
    }
}

TemplateEdit insertTag(QStringView text, qsizetype caret, qsizetype selectionStart,
                       qsizetype selectionLength, QStringView tag)
{
    qsizetype at = std::clamp<qsizetype>(caret, 0, text.size());
    qsizetype removed = 0;
    // A selection takes precedence over the caret, and both are limited to the text. In "abcd"
    // with two units selected from 1, inserting "<<Random>>" gives "a<<Random>>d" and a caret at
    // 11.
    if (selectionStart >= 0 && selectionLength > 0) {
        at = std::min(selectionStart, text.size());
        removed = std::min(selectionLength, text.size() - at);
    }
    QString result = text.first(at).toString();
    result.append(tag);
    result.append(text.sliced(at + removed));
    return {result, at + tag.size()};
}

} // namespace veltrane::rename
