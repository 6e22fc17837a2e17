#pragma once

#include "platform/ClipboardFormat.h"
#include "platform/FormatRegistry.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace veltrane::platform {

// What a read of the clipboard fetches from its owner.
enum class ReadScope {
    // The text, the file list and the secret mark: for showing or correcting the content.
    Entry,
    // Every format besides: for a snapshot that puts the content back as it was.
    Everything,
};

// What another program may cost a read. A format larger than `formatBytes`, or than what is left
// of `captureBytes`, is left out; formats that have not arrived when `captureDeadline` (counted
// from the start of the read) or `formatDeadline` (counted from the request of that format) runs
// out are left out too.
struct ReadLimits {
    static constexpr qint64 MiB = 1024 * 1024;
    qint64 formatBytes = 32 * MiB;
    qint64 captureBytes = 64 * MiB;
    std::chrono::milliseconds formatDeadline{1000};
    std::chrono::milliseconds captureDeadline{2000};
    // Format names a read may add to the format table, and the longest name it takes.
    int newFormatNames = 32;
    int formatNameLength = 256;

    friend bool operator==(const ReadLimits&, const ReadLimits&) = default;
};

// How complete a read is.
enum class ReadOutcome {
    // Every format on offer arrived.
    Complete,
    // The text or file list arrived whole; some other formats did not and are left out.
    Partial,
    // The text or file list is on offer but did not arrive in time or could not be read.
    EntryMissing,
    // The text or file list is larger than the limits allow.
    EntryTooLarge,
};

// The clipboard as one read found it: every format that arrived, in the owner's order. A view is
// a plain value; nothing in it waits on another program.
class ClipboardView {
public:
    ClipboardView() = default;
    ClipboardView(QList<ClipboardFormat> formats, bool secret,
                  ReadOutcome outcome = ReadOutcome::Complete);

    // Ids of every format that arrived, in the owner's order.
    QList<FormatId> formats() const;
    const QList<ClipboardFormat>& content() const { return m_formats; }
    // The bytes of one format; nothing when it is not in the view.
    std::optional<QByteArray> read(FormatId id) const;
    // Text is in the view (Unicode or 8-bit).
    bool hasText() const;
    // A list of files is in the view.
    bool hasFileList() const;
    // The Unicode text, or the 8-bit text converted; empty when none.
    QString text() const;
    // Full paths of the file list, in order; empty when none.
    QStringList fileList() const;
    // The owner marked the content as secret (a password manager), or its mark could not be read:
    // it must not be recorded or shown. A secret view holds no formats.
    bool isSecret() const { return m_secret; }
    ReadOutcome outcome() const { return m_outcome; }
    // The text or file list is whole, so the content may be captured.
    bool hasWholeEntry() const
    {
        return m_outcome == ReadOutcome::Complete || m_outcome == ReadOutcome::Partial;
    }
    // The size of every format together.
    qint64 byteCount() const;

private:
    QList<ClipboardFormat> m_formats;
    bool m_secret = false;
    ReadOutcome m_outcome = ReadOutcome::Complete;
};

// Runs with the result of a read: nothing when the clipboard could not be read, or when its owner
// changed while it was read (a change notice follows then).
using ReadCallback = std::function<void(std::unique_ptr<ClipboardView>)>;

// The system clipboard. All calls run on the user-interface thread, and none of them waits on
// another program: reads are answered later, within the read limits.
class Clipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads the current content. `done` runs later on this thread, unless `context` is gone by
    // then. A backend never keeps the user-interface thread waiting for the owner.
    virtual void read(ReadScope scope, QObject* context, ReadCallback done) = 0;
    // The content as this program last put it there, read without asking anyone; nothing when
    // another program owns the clipboard now.
    virtual std::unique_ptr<ClipboardView> ownContent() = 0;
    // Removes every format.
    virtual void clear() = 0;
    // Replaces the content by these formats, byte for byte, in this order.
    virtual bool write(const QList<ClipboardFormat>& formats) = 0;
    // Replaces the content by one Unicode text.
    virtual void setText(const QString& text) = 0;
    // Replaces the content by a list of files, marked for copying or for cutting.
    virtual void setFileList(const QStringList& paths, bool cut) = 0;

    // The change listener: while off, `changed` is not emitted.
    void setListening(bool on) { m_listening = on; }
    bool isListening() const { return m_listening; }

    // What reads may cost; reads already under way keep the limits they started with.
    void setReadLimits(const ReadLimits& limits) { m_limits = limits; }
    const ReadLimits& readLimits() const { return m_limits; }

    // The ids of the formats without a fixed id.
    FormatRegistry& formatRegistry() { return m_registry; }

Q_SIGNALS:
    // The content changed, by another program or by our own writes.
    void changed();
    // The program that owned the content ended without handing it over: the clipboard is empty
    // though nobody emptied it.
    void contentLost();

protected:
    // Backends call this for every change they observe.
    void notifyChanged()
    {
        if (m_listening)
            Q_EMIT changed();
    }

    // Runs `done` with `view` unless the requester is gone.
    static void deliver(const QPointer<QObject>& context, const ReadCallback& done,
                        std::unique_ptr<ClipboardView> view)
    {
        if (context)
            done(std::move(view));
    }

private:
    FormatRegistry m_registry;
    ReadLimits m_limits;
    bool m_listening = true;
};

} // namespace veltrane::platform
