#include "platform/linux/X11Clipboard.h"

#include "platform/linux/ClipboardManagerSelection.h"
#include "platform/linux/MimeFormats.h"
#include "platform/linux/ProcessPrivacy.h"
#include "platform/linux/X11SelectionReader.h"
#include "platform/linux/Xcb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace veltrane::platform::linux_backend {
X11Clipboard::X11Clipboard(QObject* parent)
    : Clipboard(parent), m_clipboard(QGuiApplication::clipboard()),
      m_manager(std::make_unique<ClipboardManagerSelection>())
{
    keepMemoryPrivate();
    if (xcb_connection_t* connection = xcb::connection())
        m_clipboardAtom = xcb::atom(connection, "CLIPBOARD");
    m_reader = std::make_unique<X11SelectionReader>([this] {
        // From the reader's thread to ours; the reader is gone before this object is.
        QMetaObject::invokeMethod(this, &X11Clipboard::collectFinishedReads, Qt::QueuedConnection);
    });
    connect(m_clipboard, &QClipboard::dataChanged, this, &X11Clipboard::onDataChanged);
    connect(m_manager.get(), &ClipboardManagerSelection::saveRequested, this,
            &X11Clipboard::takeOver, Qt::QueuedConnection);
}

X11Clipboard::~X11Clipboard()
{
    // The reader's thread ends first, so no answer reaches a half-destroyed object.
    m_reader.reset();
}

void X11Clipboard::read(ReadScope scope, QObject* context, ReadCallback done)
{
    if (m_clipboard->ownsClipboard()) {
        // Our own content is at hand; the answer still comes later, as for anybody's.
        QMetaObject::invokeMethod(
            this,
            [this, context = QPointer<QObject>(context), done = std::move(done)] {
                deliver(context, done, ownContent());
            },
            Qt::QueuedConnection);
        return;
    }
    const quint64 id = m_reader->submit(scope, readLimits());
    m_pending.insert(id, {context, std::move(done)});
}

void X11Clipboard::collectFinishedReads()
{
    for (auto& [id, read] : m_reader->takeFinished()) {
        const PendingRead pending = m_pending.take(id);
        if (pending.done)
            deliver(pending.context, pending.done,
                    viewOf(std::move(read), formatRegistry(), readLimits().newFormatNames));
    }
}

std::unique_ptr<ClipboardView> X11Clipboard::ownContent()
{
    if (!m_clipboard->ownsClipboard())
        return nullptr;
    const QMimeData* data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data)
        return std::make_unique<ClipboardView>();
    return std::make_unique<ClipboardView>(mime::numberedFormats(mime::formatsOf(*data),
                                                                 formatRegistry(),
                                                                 readLimits().newFormatNames),
                                           false);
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

bool X11Clipboard::isUnowned() const
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection) {
        // Off X11 the clipboard lives in this process.
        const QMimeData* data = m_clipboard->mimeData(QClipboard::Clipboard);
        return !data || data->formats().isEmpty();
    }
    const auto reply = xcb::adopt(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_clipboardAtom), nullptr));
    return !reply || reply->owner == XCB_NONE;
}

void X11Clipboard::onDataChanged()
{
    if (m_takingOver)
        return;
    // Only the X server is asked: the formats' list would be a request to the new owner.
    const bool empty = !m_clipboard->ownsClipboard() && isUnowned();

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
    read(ReadScope::Everything, this, [this](std::unique_ptr<ClipboardView> view) {
        // Secret content, or content whose text did not arrive whole, is not kept.
        const bool keep = view && !view->isSecret() && view->hasWholeEntry() &&
                          !view->content().isEmpty() && !m_clipboard->ownsClipboard();
        if (keep) {
            // The content is already known: owning it now is no new entry.
            m_takingOver = true;
            write(view->content());
            m_takingOver = false;
        }
        m_manager->finishSave(keep);
    });
}

} // namespace veltrane::platform::linux_backend
