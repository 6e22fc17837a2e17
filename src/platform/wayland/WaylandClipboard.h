#pragma once

#include "platform/Clipboard.h"
#include "platform/linux/MimeFormats.h"
#include "platform/wayland/DataControl.h"

#include <QPointer>

#include <cstdint>
#include <deque>
#include <memory>

class QMimeData;

namespace veltrane::platform::wayland {

class OfferRead;
class PipeWriter;
class WaylandConnection;

// The desktop clipboard of a Wayland compositor, seen and set through its data-control protocol
// on a connection of our own, so that copies made in any program are seen whichever window has
// the focus. Another program's content is read through pipes from the event loop, never waiting
// on it; ours is written into the pipes of those who ask. When the selection becomes empty
// because its owner went away, `contentLost` says so.
class WaylandClipboard final : public Clipboard, private DataControl::Listener {
    Q_OBJECT
public:
    // The clipboard of the compositor WAYLAND_DISPLAY names; null when there is none or it
    // offers no data control.
    static std::unique_ptr<WaylandClipboard> connectToCompositor();
    ~WaylandClipboard() override;

    // The data-control protocol in use, for the log.
    QString protocolName() const;

    void read(ReadScope scope, QObject* context, ReadCallback done) override;
    std::unique_ptr<ClipboardView> ownContent() override;
    void clear() override;
    bool write(const QList<ClipboardFormat>& formats) override;
    void setText(const QString& text) override;
    void setFileList(const QStringList& paths, bool cut) override;

private:
    struct PendingRead {
        ReadScope scope = ReadScope::Entry;
        ReadLimits limits;
        QPointer<QObject> context;
        ReadCallback done;
    };

    explicit WaylandClipboard(std::unique_ptr<WaylandConnection> connection);

    void selectionChanged(bool present, const QStringList& types) override;
    void sendRequested(std::uint64_t source, const QString& type, int fd) override;
    void sourceCancelled(std::uint64_t source) override;

    // Makes `data`'s formats the selection, from a source of ours.
    bool offer(std::unique_ptr<QMimeData> data);
    bool ownsSelection() const { return m_ownSource != 0; }
    // Starts the next queued read when none is under way.
    void startNextRead();
    void finishRead();
    // Tells of the selection as last announced: a change, and an emptiness nobody asked for.
    void announceChange();
    // Answers `pending` later with `view`.
    void answerLater(PendingRead pending, std::unique_ptr<ClipboardView> view);

    std::unique_ptr<WaylandConnection> m_connection;
    std::unique_ptr<DataControl> m_control;
    // The selection as last announced.
    bool m_hasSelection = false;
    QStringList m_offeredTypes;
    // Our source that holds or is about to hold the selection, and what it offers.
    std::uint64_t m_ownSource = 0;
    QList<linux_backend::MimeFormat> m_ownFormats;
    bool m_emptiedByUs = false;
    // The selection went empty while a read of it was under way; told once the read is done.
    bool m_emptiedDuringRead = false;

    std::deque<PendingRead> m_queue;
    std::unique_ptr<OfferRead> m_read;
    PendingRead m_reading;
    std::vector<std::unique_ptr<PipeWriter>> m_writers;
};

} // namespace veltrane::platform::wayland
