#include "ui/notify/PopupRules.h"

#include "ui/notify/PopupTexts.h"

#include <algorithm>

namespace veltrane::ui::notify {
namespace {

// At most `length` units from the start of `text`, never half a surrogate pair.
QString head(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    QString kept = text.left(length);
    if (kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

} // namespace

qsizetype shownLength(const QString& text)
{
    return text.size() - text.count(u'\r');
}

PopupLabels popupLabels(const capture::PopupContent& content)
{
    PopupLabels labels;
    if (content.hasText) {
        labels.hasContent = true;
        labels.content = head(content.text, ShownTextLength);
        labels.countLine = TextLength.text().arg(shownLength(content.text));
    }
    if (content.hasFiles) {
        labels.hasContent = true;
        labels.wordWrap = false;
        // The first path starts a line of its own, also after a text that does not end in one.
        if (!labels.content.isEmpty() && !labels.content.endsWith(u'\n'))
            labels.content += u'\n';
        for (const QString& path :
             content.files.first(std::min(ShownPathCount, content.files.size())))
            labels.content += head(path, ShownPathLength) + u'\n';
        labels.countLine = FileCount.text().arg(content.files.size());
    }
    return labels;
}

bool popsUpFor(const capture::ClipboardSeen& seen, const app::Settings& settings)
{
    return seen.round && seen.content && settings.isOn(app::Option::PopupOnChange);
}

} // namespace veltrane::ui::notify
