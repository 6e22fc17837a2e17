#pragma once

#include "platform/ClipboardFormat.h"
#include "platform/FormatRegistry.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace veltrane::platform {

// A consistent read of the clipboard as it was when the view was opened. Each format is fetched
// from its owner at most once; later calls answer from what was read.
class ClipboardView {
public:
    virtual ~ClipboardView() = default;

    // Ids of every format on offer, in the owner's order.
    virtual QList<FormatId> formats() = 0;
    // The bytes of one format; nothing when it is not offered or cannot be read.
    virtual std::optional<QByteArray> read(FormatId id) = 0;
    // Text is on offer (Unicode or 8-bit).
    virtual bool hasText() = 0;
    // A list of files is on offer.
    virtual bool hasFileList() = 0;
    // The Unicode text, or the 8-bit text converted; empty when none.
    virtual QString text() = 0;
    // Full paths of the file list, in order; empty when none.
    virtual QStringList fileList() = 0;
    // The owner marked the content as secret (a password manager): it must not be recorded.
    virtual bool isSecret() = 0;
};

// The system clipboard. All calls run on the user-interface thread.
class Clipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens a read of the current content; nothing when the clipboard cannot be opened.
    virtual std::unique_ptr<ClipboardView> open() = 0;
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

private:
    FormatRegistry m_registry;
    bool m_listening = true;
};

} // namespace veltrane::platform
