#include "platform/fake/FakeClipboard.h"

#include "platform/ClipboardEncoding.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::platform::fake {

// A copy of the content taken when the view opens, so later changes do not leak into a read.
class FakeClipboardView final : public ClipboardView {
public:
    explicit FakeClipboardView(FakeClipboard& owner)
        : m_owner(owner), m_formats(owner.m_formats), m_secret(owner.m_secret)
    {}

    QList<FormatId> formats() override
    {
        QList<FormatId> ids;
        for (const ClipboardFormat& f : m_formats)
            ids.append(f.id);
        return ids;
    }

    std::optional<QByteArray> read(FormatId id) override
    {
        if (auto cached = m_cache.constFind(id); cached != m_cache.cend())
            return *cached;
        const auto found = std::find_if(m_formats.cbegin(), m_formats.cend(),
                                        [id](const ClipboardFormat& f) { return f.id == id; });
        if (found == m_formats.cend() || m_owner.m_unreadable.contains(id))
            return std::nullopt;
        ++m_owner.m_reads;
        m_cache.insert(id, found->bytes);
        return found->bytes;
    }

    bool hasText() override
    {
        const QList<FormatId> ids = formats();
        return ids.contains(format::UnicodeText) || ids.contains(format::Text8);
    }

    bool hasFileList() override { return formats().contains(format::FileList); }

    QString text() override
    {
        if (auto unicode = read(format::UnicodeText))
            return decodeUnicodeText(*unicode);
        if (auto narrow = read(format::Text8))
            return QString::fromUtf8(narrow->left(narrow->indexOf('\0')));
        return {};
    }

    QStringList fileList() override
    {
        const auto block = read(format::FileList);
        return block ? decodeFileList(*block) : QStringList();
    }

    bool isSecret() override { return m_secret; }

private:
    FakeClipboard& m_owner;
    QList<ClipboardFormat> m_formats;
    QHash<FormatId, QByteArray> m_cache;
    bool m_secret;
};

std::unique_ptr<ClipboardView> FakeClipboard::open()
{
    if (m_openFails)
        return nullptr;
    return std::make_unique<FakeClipboardView>(*this);
}

void FakeClipboard::clear()
{
    replace({}, false);
}

bool FakeClipboard::write(const QList<ClipboardFormat>& formats)
{
    replace(formats, false);
    return true;
}

void FakeClipboard::setText(const QString& text)
{
    replace({{format::UnicodeText, encodeUnicodeText(text)}}, false);
}

void FakeClipboard::setFileList(const QStringList& paths, bool cut)
{
    replace({{format::FileList, encodeFileList(paths)}}, false);
    m_cut = cut;
}

void FakeClipboard::setContentFromOtherProgram(const QList<ClipboardFormat>& formats, bool secret)
{
    replace(formats, secret);
}

void FakeClipboard::replace(const QList<ClipboardFormat>& formats, bool secret)
{
    m_formats = formats;
    m_secret = secret;
    m_cut = false;
    notifyChanged();
}

} // namespace veltrane::platform::fake
