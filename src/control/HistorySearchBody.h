#pragma once

#include "control/Answer.h"
#include "history/ThreadNotice.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace veltrane::history {
class HistoryWorker;
}

namespace veltrane::control {

// What `search` asks of the history.
struct HistorySearch {
    // The text as the history window's search box takes it.
    QString typed;
    // At most this many rows, the newest; every match when 0.
    qsizetype limit = 0;
    bool json = false;
};

// The answer of `search`: the matching history rows, newest first, found and written on a thread
// with a reading connection of its own, so that a long search holds up neither the instance nor
// its other clients. The thread reads ahead no more than about ReadAheadBytes and then waits for
// the client; it stops when the answer goes (the client left or was dropped) and when the history
// closes.
class HistorySearchBody final : public AnswerBody {
public:
    static constexpr qsizetype ReadAheadBytes = 256 * 1024;

    HistorySearchBody(history::HistoryWorker& history, HistorySearch search);
    ~HistorySearchBody() override;
    HistorySearchBody(const HistorySearchBody&) = delete;
    HistorySearchBody& operator=(const HistorySearchBody&) = delete;

    QByteArray read(qsizetype maxBytes) override;
    bool isReady() const override;
    void setWake(std::function<void()> wake) override;

private:
    void run(const QString& databasePath, const HistorySearch& search);
    // Hands `output` to the connection's side, waiting while the client has enough to take.
    void deliver(const QByteArray& output);
    // Ends the search where it is; what it found so far still goes out.
    void stop();

    mutable std::mutex m_mutex;
    std::condition_variable m_taken;
    QByteArray m_output;
    bool m_finished = false;
    std::atomic<bool> m_stopping{false};
    history::ThreadNotice m_notice;
    std::function<void()> m_wake;
    std::thread m_thread;
};

} // namespace veltrane::control
