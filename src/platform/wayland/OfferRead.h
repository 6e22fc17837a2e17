#pragma once

#include "platform/Clipboard.h"
#include "platform/linux/SelectionPlan.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace veltrane::platform::wayland {

class DataControl;

// One read of the selection's formats, each through a pipe of its own that the owner writes into.
// Formats are asked for one after another, the secret mark, the text and the file list first;
// every format is bounded by the read's limits, and nothing here ever waits on the owner.
class OfferRead final : public QObject {
    Q_OBJECT
public:
    OfferRead(DataControl& control, const QStringList& types, ReadScope scope,
              const ReadLimits& limits, QObject* parent = nullptr);
    ~OfferRead() override;

    // Asks for the first format; `finished` follows, never before this returns.
    void start();
    // What arrived; valid once `finished` was emitted.
    linux_backend::SelectionRead takeResult();

Q_SIGNALS:
    void finished();

private:
    using Clock = std::chrono::steady_clock;
    struct Transfer : linux_backend::FormatTransfer {
        using FormatTransfer::FormatTransfer;
        int fd = -1;
        Clock::time_point deadline;
    };

    void requestNext();
    void readAvailable();
    void timeUp();
    // Ends the transfer under way in `state` and goes on with the next.
    void endTransfer(Transfer& transfer, Transfer::State state);
    void armTimer();

    DataControl& m_control;
    ReadLimits m_limits;
    std::vector<Transfer> m_transfers;
    Transfer* m_inFlight = nullptr;
    std::unique_ptr<QSocketNotifier> m_readable;
    QTimer m_timer;
    Clock::time_point m_readDeadline;
    bool m_finished = false;
};

} // namespace veltrane::platform::wayland
