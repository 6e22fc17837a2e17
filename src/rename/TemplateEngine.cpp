#include "rename/TemplateEngine.h"

#include "rename/PathPieces.h"
#include "text/TextRules.h"

#include <algorithm>

namespace veltrane::rename {

namespace {

constexpr qsizetype RandomLength = 8;

// Expands one tag in place; a template without the tag is left as it is, uncopied.
void expand(QString& text, QStringView tag, QStringView value)
{
    if (text.contains(tag)) {
        text = text::ReplaceStr(text, tag, value);
    }
}

} // namespace

QString tagCaption(const TemplateTag& item, int language)
{
    QString caption = (language == 1 ? item.russian : item.english).toString();
    caption += u" - ";
    caption += item.tag;
    return caption;
}

QString randomText(QRandomGenerator& random)
{
    QString text;
    text.reserve(RandomLength);
    while (text.size() < RandomLength) {
        const bool lower = random.bounded(2) == 0;
        if (!text.isEmpty() && text.front() == u' ') {
            text.remove(0, 1);
        }
        const QChar drawn = RandomAlphabet[random.bounded(static_cast<int>(RandomAlphabet.size()))];
        text.append(lower ? drawn.toLower() : drawn);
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

QString Rename_template(qint64 counterValue, QStringView templateText, QStringView oldPath,
                        const RenameSettings& settings, QRandomGenerator& random)
{
    // The order matters: a later tag is also expanded inside what an earlier one inserted.
    QString text = templateText.toString();
    expand(text, u"<<Filename>>", fileName(oldPath));
    expand(text, u"<<Filename not ext>>", ExtractFileNameExcludeExt(oldPath));
    expand(text, u"<<Fulldir>>", oldPath);
    expand(text, u"<<Dirname>>", fileName(fileFolder(oldPath)));
    expand(text, u"<<Dirname not filename>>", fileFolder(oldPath));
    expand(text, u"<<Ext not filename>>", fileExtension(oldPath));
    const QString random8 = randomText(random);
    expand(text, u"<<Random>>", random8);
    const QStringView counterTag = u"<<Counter>>";
    if (text.contains(counterTag)) {
        text = text::ReplaceStr(text, counterTag,
                                counterText(counterValue, settings.counterBase, settings.digits));
    }
    // QString::remove stops at the end of the text when fewer characters remain.
    if (settings.deleteCharacters && settings.deleteFrom >= 1 && settings.deleteCount >= 1 &&
        settings.deleteFrom <= text.size()) {
        text.remove(settings.deleteFrom - 1, settings.deleteCount);
    }
    return text;
}

TemplateEdit insertTag(QStringView text, qsizetype caret, qsizetype selectionStart,
                       qsizetype selectionLength, QStringView tag)
{
    qsizetype at = std::clamp<qsizetype>(caret, 0, text.size());
    qsizetype removed = 0;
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
