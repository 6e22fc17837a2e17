#pragma once

#include "platform/Clipboard.h"

#include <memory>

class QClipboard;

namespace veltrane::platform::linux_backend {

class ClipboardManagerSelection;

// The desktop clipboard through Qt's X11 connection. Beyond reading and writing it does a
// clipboard manager's duty: programs that exit hand their clipboard over to us, and the signal
// `contentLost` tells when an owner vanished without doing so.
class X11Clipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit X11Clipboard(QObject* parent = nullptr);
    ~X11Clipboard() override;

    std::unique_ptr<ClipboardView> open() override;
    void clear() override;
    bool write(const QList<ClipboardFormat>& formats) override;
    void setText(const QString& text) override;
    void setFileList(const QStringList& paths, bool cut) override;

    // Whether this process answers for exiting programs (another manager may run).
    bool isClipboardManager() const;

private:
    void onDataChanged();
    // Takes over the content of a program that is about to exit, without announcing a change.
    void takeOver();

    QClipboard* m_clipboard;
    std::unique_ptr<ClipboardManagerSelection> m_manager;
    bool m_emptiedByUs = false;
    bool m_takingOver = false;
};

} // namespace veltrane::platform::linux_backend
