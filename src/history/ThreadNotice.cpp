#include "history/ThreadNotice.h"

namespace veltrane::history {

ThreadNotice::ThreadNotice(QObject* parent) : QObject(parent) {}

void ThreadNotice::post()
{
    // The slot is called by name: the meta-object then runs it without reading the event that
    // carries the call. That event is written on the posting thread and handed over under Qt's
    // own lock, which ThreadSanitizer cannot see, so a read of it would look like a race.
    if (!m_pending.exchange(true))
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
}

void ThreadNotice::deliver()
{
    // Cleared first: a post made while `ready` is handled brings another `ready`.
    m_pending.store(false);
    Q_EMIT ready();
}

} // namespace veltrane::history
