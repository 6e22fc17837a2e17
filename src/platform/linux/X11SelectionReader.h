#pragma once

#include "platform/Clipboard.h"
#include "platform/linux/SelectionPlan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace veltrane::platform::linux_backend {

// Reads the CLIPBOARD selection on a thread of its own, over an X connection of its own, so that
// no owner can keep the user-interface thread waiting. Formats are asked for one after another,
// the secret mark, the text and the file list first; each read is bounded in time and size by its
// limits, and a read during which the selection changed hands is reported as such instead of
// mixing two owners' content.
class X11SelectionReader {
public:
    // `finished` runs on the reader's thread whenever a read has finished; the reads are then
    // taken with `takeFinished` on the thread that submitted them.
    explicit X11SelectionReader(std::function<void()> finished);
    ~X11SelectionReader();
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    // Whether the reader has its connection; without one every read fails.
    bool isConnected() const { return m_connected; }
    // Queues a read; returns its number. Reads are done one after another.
    quint64 submit(ReadScope scope, const ReadLimits& limits);
    // The reads finished since the last call, each with its number, oldest first.
    std::deque<std::pair<quint64, SelectionRead>> takeFinished();

private:
    struct Request {
        quint64 id = 0;
        ReadScope scope = ReadScope::Entry;
        ReadLimits limits;
    };
    class Connection;
    void run();
    void wake();

    std::function<void()> m_finished;
    std::unique_ptr<Connection> m_connection;
    bool m_connected = false;
    std::mutex m_mutex;
    std::deque<Request> m_queue;
    std::deque<std::pair<quint64, SelectionRead>> m_done;
    quint64 m_nextId = 1;
    std::atomic<bool> m_stopping{false};
    int m_wakeFd = -1;
    std::thread m_thread;
};

} // namespace veltrane::platform::linux_backend
