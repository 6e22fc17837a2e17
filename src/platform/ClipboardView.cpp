/*
 * Answers queries about the formats that one clipboard read collected. The text and the file list
 * are decoded from the stored bytes at each call and not cached. An empty result from `text` or
 * `fileList` can mean a missing format or an empty one; `hasText` and `hasFileList` tell these
 * apart.
 */
#include "platform/Clipboard.h"
#include "platform/ClipboardEncoding.h"

#include <algorithm>

namespace veltrane::platform {

// A secret view drops its formats here, so no later query can reach them, while `outcome` is kept
// as given.
ClipboardView::ClipboardView(QList<ClipboardFormat> formats, bool secret, ReadOutcome outcome)
    : m_formats(secret ? QList<ClipboardFormat>() : std::move(formats)), m_secret(secret),
      m_outcome(outcome)
{}

QList<FormatId> ClipboardView::formats() const
{
    QList<FormatId> ids;
    ids.reserve(m_formats.size());
    for (const ClipboardFormat& f : m_formats)
        ids.append(f.id);
    return ids;
}

std::optional<QByteArray> ClipboardView::read(FormatId id) const
{
    // If an id occurs twice, the first entry in the list wins.
    const auto found = std::find_if(m_formats.cbegin(), m_formats.cend(),
                                    [id](const ClipboardFormat& f) { return f.id == id; });
    if (found == m_formats.cend())
        return std::nullopt;
    return found->bytes;
}

bool ClipboardView::hasText() const
{
    return std::any_of(m_formats.cbegin(), m_formats.cend(), [](const ClipboardFormat& f) {
        return f.id == format::UnicodeText || f.id == format::Text8;
    });
}

bool ClipboardView::hasFileList() const
{
    return read(format::FileList).has_value();
}

QString ClipboardView::text() const
{
    // Presence decides, not content: Unicode text that decodes to nothing still takes precedence
    // over the 8-bit text.
    if (const auto unicode = read(format::UnicodeText))
        return decodeUnicodeText(*unicode);
    if (const auto narrow = read(format::Text8))
        return QString::fromUtf8(narrow->left(narrow->indexOf('\0')));
    return {};
}

QStringList ClipboardView::fileList() const
{
    const auto block = read(format::FileList);
    return block ? decodeFileList(*block) : QStringList();
}

qint64 ClipboardView::byteCount() const
{
    qint64 total = 0;
    for (const ClipboardFormat& f : m_formats)
        total += f.bytes.size();
    return total;
}

} // namespace veltrane::platform
