#include "platform/linux/X11Clipboard.h"

#include "platform/ClipboardEncoding.h"
#include "platform/linux/ClipboardManagerSelection.h"
#include "platform/linux/MimeFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

// One read of the clipboard: the list of types is taken once, and each type is fetched from its
// owner at most once.
class X11ClipboardView final : public ClipboardView {
public:
    X11ClipboardView(const QMimeData& data, FormatRegistry& registry)
        : m_data(data), m_registry(registry), m_types(data.formats())
    {
        bool textListed = false;
        for (const QString& type : std::as_const(m_types)) {
            if (!mime::isContentType(type))
                continue;
            if (mime::isPlainText(type)) {
                if (!textListed)
                    m_ids.append(format::UnicodeText);
                textListed = true;
                continue;
            }
            if (type == mime::UriList && !fileList().isEmpty())
                m_ids.append(format::FileList);
            // The URL list also keeps its own bytes, so it comes back exactly as offered.
            if (const auto id = m_registry.idFor(type))
                m_ids.append(*id);
        }
    }

    QList<FormatId> formats() override
    {
        if (!m_textChecked) {
            m_textChecked = true;
            if (m_ids.contains(format::FileList) && m_ids.contains(format::UnicodeText) &&
                textRendersFileList())
                m_ids.removeOne(format::UnicodeText);
        }
        return m_ids;
    }

    std::optional<QByteArray> read(FormatId id) override
    {
        if (!formats().contains(id))
            return std::nullopt;
        if (const auto cached = m_cache.constFind(id); cached != m_cache.cend())
            return *cached;
        QByteArray bytes;
        if (id == format::UnicodeText)
            bytes = encodeUnicodeText(text());
        else if (id == format::FileList)
            bytes = encodeFileList(fileList());
        else
            bytes = fetch(m_registry.nameOf(id).value_or(QString()));
        m_cache.insert(id, bytes);
        return bytes;
    }

    bool hasText() override { return formats().contains(format::UnicodeText); }
    bool hasFileList() override { return formats().contains(format::FileList); }

    QString text() override
    {
        if (!m_text)
            m_text = m_ids.contains(format::UnicodeText) ? m_data.text() : QString();
        return *m_text;
    }

    QStringList fileList() override
    {
        if (!m_files)
            m_files = m_types.contains(mime::UriList)
                          ? mime::localFiles(mime::parseUriList(fetch(mime::UriList)))
                          : QStringList();
        return *m_files;
    }

    bool isSecret() override
    {
        return m_types.contains(mime::PasswordManagerHint) &&
               fetch(mime::PasswordManagerHint).trimmed() == "secret";
    }

private:
    // Programs that copy files on Linux also offer the same list as text, one URL or path a line.
    // That text is no content of its own: the entry is the file list alone.
    bool textRendersFileList()
    {
        QStringList lines = text().split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
        const QStringList files = fileList();
        QStringList urls;
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        const QStringList decodedUrls = [&] {
            QStringList out;
            for (const QString& file : files)
                out.append(QUrl::fromLocalFile(file).toString());
            return out;
        }();
        return lines == files || lines == urls || lines == decodedUrls;
    }

    QByteArray fetch(const QString& type)
    {
        if (const auto cached = m_raw.constFind(type); cached != m_raw.cend())
            return *cached;
        const QByteArray bytes = m_data.data(type);
        m_raw.insert(type, bytes);
        return bytes;
    }

    const QMimeData& m_data;
    FormatRegistry& m_registry;
    QStringList m_types;
    QList<FormatId> m_ids;
    QHash<FormatId, QByteArray> m_cache;
    QHash<QString, QByteArray> m_raw;
    std::optional<QString> m_text;
    std::optional<QStringList> m_files;
    bool m_textChecked = false;
};

} // namespace

X11Clipboard::X11Clipboard(QObject* parent)
    : Clipboard(parent), m_clipboard(QGuiApplication::clipboard()),
      m_manager(std::make_unique<ClipboardManagerSelection>())
{
    connect(m_clipboard, &QClipboard::dataChanged, this, &X11Clipboard::onDataChanged);
    connect(m_manager.get(), &ClipboardManagerSelection::saveRequested, this,
            &X11Clipboard::takeOver, Qt::QueuedConnection);
}

X11Clipboard::~X11Clipboard() = default;

std::unique_ptr<ClipboardView> X11Clipboard::open()
{
    const QMimeData* data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data)
        return nullptr;
    return std::make_unique<X11ClipboardView>(*data, formatRegistry());
}

void X11Clipboard::clear()
{
    m_emptiedByUs = true;
    m_clipboard->clear(QClipboard::Clipboard);
}

bool X11Clipboard::write(const QList<ClipboardFormat>& formats)
{
    m_clipboard->setMimeData(mime::mimeDataFor(formats, formatRegistry()), QClipboard::Clipboard);
    return true;
}

void X11Clipboard::setText(const QString& text)
{
    m_clipboard->setText(text, QClipboard::Clipboard);
}

void X11Clipboard::setFileList(const QStringList& paths, bool cut)
{
    m_clipboard->setMimeData(mime::mimeDataForFiles(paths, cut), QClipboard::Clipboard);
}

bool X11Clipboard::isClipboardManager() const
{
    return m_manager->isOwner();
}

void X11Clipboard::onDataChanged()
{
    if (m_takingOver)
        return;
    const QMimeData* data = m_clipboard->mimeData(QClipboard::Clipboard);
    const bool empty = !data || data->formats().isEmpty();

    notifyChanged();
    // The emptiness we caused is announced more than once, the last time after clear() has
    // returned; only content that comes afterwards ends it.
    if (!empty)
        m_emptiedByUs = false;
    else if (!m_emptiedByUs)
        Q_EMIT contentLost();
}

void X11Clipboard::takeOver()
{
    if (m_clipboard->ownsClipboard()) {
        m_manager->finishSave(true);
        return;
    }
    QList<ClipboardFormat> formats;
    if (auto view = open(); view && !view->isSecret()) {
        for (const FormatId id : view->formats()) {
            if (auto bytes = view->read(id))
                formats.append({id, *bytes});
        }
    }
    if (!formats.isEmpty()) {
        // The content is already known: owning it now is no new entry.
        m_takingOver = true;
        write(formats);
        m_takingOver = false;
    }
    m_manager->finishSave(!formats.isEmpty());
}

} // namespace veltrane::platform::linux_backend
