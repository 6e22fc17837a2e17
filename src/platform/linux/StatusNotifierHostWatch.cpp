/*
 * Keeps one flag, whether a tray host is registered, in step with the session bus. The constructor
 * subscribes to the watcher's news and then fetches the first value with a blocking call. After
 * that each piece of news leads to a fresh asynchronous question, and hostChanged is emitted only
 * when the flag really changes.
 */
#include "platform/linux/StatusNotifierHostWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

const QString WatcherService = u"org.kde.StatusNotifierWatcher"_s;
const QString WatcherPath = u"/StatusNotifierWatcher"_s;
const QString WatcherInterface = u"org.kde.StatusNotifierWatcher"_s;

// The start waits this long at most for a watcher that does not answer, and then counts it as
// no tray.
constexpr int StartAnswerMs = 1000;

QDBusMessage hostQuestion()
{
    QDBusMessage question = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    question << WatcherInterface << u"IsStatusNotifierHostRegistered"_s;
    return question;
}

bool saysHostRegistered(const QDBusMessage& answer)
{
    // An error, which is also what a timed-out call returns, counts as no host.
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(answer.arguments().first()).variant().toBool();
}

} // namespace

StatusNotifierHostWatch::StatusNotifierHostWatch(QDBusConnection bus) : m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // Sees the watcher service itself come and go; a service that has vanished can no longer send
    // the signals connected below.
    auto* service = new QDBusServiceWatcher(WatcherService, m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(service, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierHostWatch::askAgain);
    connect(service, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // Taking a new number makes any answer still under way outdated, so it cannot set the flag
        // again after the watcher has gone.
        ++m_question;
        setHasHost(false);
    });
    // Connected before the first question, so that a change during the blocking call still leads
    // to a new one.
    for (const QString& news :
         {u"StatusNotifierHostRegistered"_s, u"StatusNotifierHostUnregistered"_s})
        m_bus.connect(WatcherService, WatcherPath, WatcherInterface, news, this, SLOT(askAgain()));
    // The window's first showing depends on the answer, so the start asks and waits, briefly.
    m_hasHost = saysHostRegistered(m_bus.call(hostQuestion(), QDBus::Block, StartAnswerMs));
}

void StatusNotifierHostWatch::askAgain()
{
    // If questions 4 and 5 are both under way, only the answer carrying 5 matches m_question; that
    // of 4 is dropped whenever it comes.
    const quint64 question = ++m_question;
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(hostQuestion()), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* done) { onAnswer(done, question); });
}

void StatusNotifierHostWatch::onAnswer(QDBusPendingCallWatcher* call, quint64 question)
{
    // Outdated answers need their watcher object released too, so this comes before the check.
    call->deleteLater();
    if (question == m_question)
        setHasHost(saysHostRegistered(call->reply()));
}

void StatusNotifierHostWatch::setHasHost(bool hasHost)
{
    if (hasHost == m_hasHost)
        return;
    m_hasHost = hasHost;
    Q_EMIT hostChanged();
}

} // namespace veltrane::platform::linux_backend
