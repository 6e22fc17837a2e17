#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

namespace veltrane::platform::linux_backend {

// Owns the CLIPBOARD_MANAGER selection of the freedesktop clipboard-manager convention: a
// program about to exit asks its owner to save the clipboard (the SAVE_TARGETS request) and
// waits until the owner has taken the content over. Does nothing off X11 or when another
// manager already runs.
class ClipboardManagerSelection final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    ClipboardManagerSelection();
    ~ClipboardManagerSelection() override;
    ClipboardManagerSelection(const ClipboardManagerSelection&) = delete;
    ClipboardManagerSelection& operator=(const ClipboardManagerSelection&) = delete;

    bool isOwner() const { return m_window != 0; }
    // Answers the pending request once the content has been taken over (or could not be).
    void finishSave(bool saved);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    // A program asks for its clipboard to be taken over now.
    void saveRequested();

private:
    struct PendingRequest {
        std::uint32_t requestor = 0;
        std::uint32_t target = 0;
        std::uint32_t property = 0;
        std::uint32_t time = 0;
    };
    void answer(const PendingRequest& request, bool success);

    std::uint32_t m_window = 0;
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_saveTargetsAtom = 0;
    PendingRequest m_pending;
    bool m_hasPending = false;
};

} // namespace veltrane::platform::linux_backend
