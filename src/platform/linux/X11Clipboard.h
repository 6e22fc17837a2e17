#pragma once

#include "platform/Clipboard.h"

#include <QHash>
#include <QPointer>

#include <cstdint>
#include <memory>

class QClipboard;

namespace veltrane::platform::linux_backend {

class ClipboardManagerSelection;
class X11SelectionReader;

// The desktop clipboard on X11. Another program's content is read by `X11SelectionReader` on a
// thread and connection of its own; writes and change notices go through Qt's connection, which
// never waits on another program for them. Beyond reading and writing it does a clipboard
// manager's duty: programs that exit hand their clipboard over to us, and the signal
// `contentLost` tells when an owner vanished without doing so.
class X11Clipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit X11Clipboard(QObject* parent = nullptr);
    ~X11Clipboard() override;

    void read(ReadScope scope, QObject* context, ReadCallback done) override;
    std::unique_ptr<ClipboardView> ownContent() override;
    void clear() override;
    bool write(const QList<ClipboardFormat>& formats) override;
    void setText(const QString& text) override;
    void setFileList(const QStringList& paths, bool cut) override;

    // Whether this process answers for exiting programs (another manager may run).
    bool isClipboardManager() const;

private:
    struct PendingRead {
        QPointer<QObject> context;
        ReadCallback done;
    };
    void onDataChanged();
    // Hands the reads the reader has finished to those who asked for them.
    void collectFinishedReads();
    // Whether nobody owns the clipboard, asked of the X server alone.
    bool isUnowned() const;
    // Takes over the content of a program that is about to exit, without announcing a change.
    void takeOver();

    QClipboard* m_clipboard;
    std::unique_ptr<ClipboardManagerSelection> m_manager;
    std::unique_ptr<X11SelectionReader> m_reader;
    QHash<quint64, PendingRead> m_pending;
    // The CLIPBOARD selection's atom on Qt's connection, asked for once.
    std::uint32_t m_clipboardAtom = 0;
    bool m_emptiedByUs = false;
    bool m_takingOver = false;
};

} // namespace veltrane::platform::linux_backend
