#include "platform/wayland/WaylandClipboard.h"

#include "platform/linux/ProcessPrivacy.h"
#include "platform/linux/SelectionPlan.h"
#include "platform/wayland/OfferRead.h"
#include "platform/wayland/PipeWriter.h"
#include "platform/wayland/WaylandConnection.h"

#include <QMimeData>

#include <unistd.h>

#include <algorithm>
#include <csignal>

using namespace Qt::StringLiterals;
namespace mime = veltrane::platform::linux_backend::mime;

namespace veltrane::platform::wayland {
namespace {

// Names Wayland programs ask text for besides "text/plain"; each gets the same UTF-8 bytes.
const QStringList TextAliases = {u"text/plain;charset=utf-8"_s, u"UTF8_STRING"_s};

// The types our source offers for `formats`: the text's aliases first, then each format.
QStringList offeredTypes(const QList<linux_backend::MimeFormat>& formats)
{
    QStringList types;
    for (const linux_backend::MimeFormat& format : formats) {
        if (format.name == u"text/plain"_s)
            types.append(TextAliases);
    }
    for (const linux_backend::MimeFormat& format : formats) {
        if (!types.contains(format.name))
            types.append(format.name);
    }
    return types;
}

} // namespace

std::unique_ptr<WaylandClipboard> WaylandClipboard::connectToCompositor()
{
    auto connection = std::make_unique<WaylandConnection>();
    if (!connection->isConnected())
        return nullptr;
    std::unique_ptr<WaylandClipboard> clipboard(new WaylandClipboard(std::move(connection)));
    if (!clipboard->m_control)
        return nullptr;
    return clipboard;
}

WaylandClipboard::WaylandClipboard(std::unique_ptr<WaylandConnection> connection)
    : m_connection(std::move(connection))
{
    linux_backend::keepMemoryPrivate();
    // A program that closes its end of the pipe while we write must not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    m_control = bindDataControl(*m_connection, *this);
    // The first selection is announced at once; it is the clipboard as we found it.
    if (m_control)
        m_connection->roundtrip();
}

WaylandClipboard::~WaylandClipboard()
{
    m_read.reset();
    m_writers.clear();
    m_control.reset();
}

QString WaylandClipboard::protocolName() const
{
    return m_control ? m_control->protocolName() : QString();
}

void WaylandClipboard::read(ReadScope scope, QObject* context, ReadCallback done)
{
    PendingRead pending{scope, readLimits(), context, std::move(done)};
    if (ownsSelection()) {
        answerLater(std::move(pending), ownContent());
        return;
    }
    if (!m_hasSelection) {
        answerLater(std::move(pending), std::make_unique<ClipboardView>());
        return;
    }
    m_queue.push_back(std::move(pending));
    startNextRead();
}

void WaylandClipboard::answerLater(PendingRead pending, std::unique_ptr<ClipboardView> view)
{
    QMetaObject::invokeMethod(
        this,
        [pending = std::move(pending), view = std::shared_ptr<ClipboardView>(std::move(view))] {
            deliver(pending.context, pending.done,
                    view ? std::make_unique<ClipboardView>(*view) : nullptr);
        },
        Qt::QueuedConnection);
}

void WaylandClipboard::startNextRead()
{
    if (m_read || m_queue.empty())
        return;
    m_reading = std::move(m_queue.front());
    m_queue.pop_front();
    m_read =
        std::make_unique<OfferRead>(*m_control, m_offeredTypes, m_reading.scope, m_reading.limits);
    connect(m_read.get(), &OfferRead::finished, this, &WaylandClipboard::finishRead);
    m_read->start();
}

void WaylandClipboard::finishRead()
{
    linux_backend::SelectionRead result = m_read->takeResult();
    m_read.release()->deleteLater();
    const PendingRead pending = std::exchange(m_reading, {});
    deliver(
        pending.context, pending.done,
        linux_backend::viewOf(std::move(result), formatRegistry(), pending.limits.newFormatNames));
    if (std::exchange(m_emptiedDuringRead, false))
        announceChange();
    startNextRead();
}

std::unique_ptr<ClipboardView> WaylandClipboard::ownContent()
{
    if (!ownsSelection())
        return nullptr;
    return std::make_unique<ClipboardView>(
        mime::numberedFormats(m_ownFormats, formatRegistry(), readLimits().newFormatNames), false);
}

void WaylandClipboard::clear()
{
    m_emptiedByUs = true;
    m_ownSource = 0;
    m_ownFormats.clear();
    m_control->clearSelection();
    notifyChanged();
}

bool WaylandClipboard::write(const QList<ClipboardFormat>& formats)
{
    return offer(std::unique_ptr<QMimeData>(mime::mimeDataFor(formats, formatRegistry())));
}

void WaylandClipboard::setText(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    offer(std::move(data));
}

void WaylandClipboard::setFileList(const QStringList& paths, bool cut)
{
    offer(std::unique_ptr<QMimeData>(mime::mimeDataForFiles(paths, cut)));
}

bool WaylandClipboard::offer(std::unique_ptr<QMimeData> data)
{
    m_ownFormats = mime::formatsOf(*data);
    m_ownSource = m_control->setSelection(offeredTypes(m_ownFormats));
    // Our own change is announced while it is made, as on X11, so that the caller knows it for
    // its own; the compositor's word on it comes later and is not announced again.
    notifyChanged();
    return m_ownSource != 0;
}

void WaylandClipboard::selectionChanged(bool present, const QStringList& types)
{
    m_hasSelection = present;
    m_offeredTypes = types;
    m_emptiedDuringRead = false;
    if (m_read) {
        if (!present) {
            // The owner went away, perhaps right after writing what is being read: what is in
            // the pipes is still read, and the emptiness is announced once that has been handed
            // on, so that the entry is captured before the newest one is put back.
            m_emptiedDuringRead = true;
            return;
        }
        // Another owner's content: the read of the one before ends here and now, so that none
        // of its timers or pipes can act on the new selection.
        m_read.reset();
        const PendingRead pending = std::exchange(m_reading, {});
        deliver(pending.context, pending.done, nullptr);
    }
    announceChange();
    startNextRead();
}

void WaylandClipboard::announceChange()
{
    const bool ours = m_hasSelection ? ownsSelection() : m_emptiedByUs;
    if (!ours)
        notifyChanged();
    if (m_hasSelection)
        m_emptiedByUs = false;
    else if (!m_emptiedByUs)
        Q_EMIT contentLost();
}

void WaylandClipboard::sendRequested(std::uint64_t source, const QString& type, int fd)
{
    const auto format = std::find_if(
        m_ownFormats.cbegin(), m_ownFormats.cend(), [&](const linux_backend::MimeFormat& f) {
            return f.name == type || (TextAliases.contains(type) && f.name == u"text/plain"_s);
        });
    if (source == 0 || source != m_ownSource || format == m_ownFormats.cend()) {
        ::close(fd);
        return;
    }
    auto writer = std::make_unique<PipeWriter>(fd, format->bytes);
    PipeWriter* finished = writer.get();
    connect(finished, &PipeWriter::finished, this, [this, finished] {
        const auto it = std::find_if(m_writers.begin(), m_writers.end(),
                                     [finished](const auto& w) { return w.get() == finished; });
        if (it != m_writers.end()) {
            it->release()->deleteLater();
            m_writers.erase(it);
        }
    });
    m_writers.push_back(std::move(writer));
}

void WaylandClipboard::sourceCancelled(std::uint64_t source)
{
    if (source != m_ownSource)
        return;
    m_ownSource = 0;
    m_ownFormats.clear();
}

} // namespace veltrane::platform::wayland
