/*
 * Polls a condition on the calling thread; it is checked before the deadline, so even a timeout of
 * 0 checks it once.
 */
#include "Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace veltrane::e2e {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace veltrane::e2e
