#pragma once

#include <QObject>

#include <atomic>

namespace veltrane::history {

// Tells the thread that owns it that something is ready, from any other thread: `post` may be
// called anywhere, and `ready` is emitted by the owner's event loop, once for all the posts made
// since it was last emitted. The posting thread touches no Qt object but this one, through a
// queued call that Qt hands across.
class ThreadNotice final : public QObject {
    Q_OBJECT

public:
    explicit ThreadNotice(QObject* parent = nullptr);

    void post();

Q_SIGNALS:
    void ready();

private Q_SLOTS:
    void deliver();

private:
    std::atomic<bool> m_pending{false};
};

} // namespace veltrane::history
