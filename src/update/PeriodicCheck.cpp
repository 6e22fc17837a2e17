/*
 * Drives the unattended checks with a single-shot timer and the service's status signal. A timeout
 * asks the service for a check; the status change that arrives once the service is idle decides
 * whether the timer starts again, stops, or an update begins.
 */
#include "update/PeriodicCheck.h"

#include "app/AppState.h"
#include "update/UpdateService.h"

namespace veltrane::update {

PeriodicCheck::PeriodicCheck(app::AppState& state, UpdateService& service,
                             std::chrono::milliseconds firstDelay, QObject* parent)
    : QObject(parent), m_state(state), m_service(service)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PeriodicCheck::run);
    connect(&m_service, &UpdateService::statusChanged, this, &PeriodicCheck::serviceChanged);
    if (m_service.serverAllowed())
        m_timer.start(firstDelay);
}

void PeriodicCheck::run()
{
    // A check or update already under way stands for this one.
    m_ownCheck = !m_state.newVersionAvailable && m_service.check();
    // A check that could not start may bring no status change, so the next attempt is scheduled
    // here.
    if (!m_ownCheck && !m_state.newVersionAvailable && !m_service.busy())
        m_timer.start(CheckInterval);
}

void PeriodicCheck::serviceChanged()
{
    if (m_service.busy())
        return;
    // Reading the flag clears it, so a version found later by someone else's check is not
    // installed unasked.
    const bool own = std::exchange(m_ownCheck, false);
    if (m_state.newVersionAvailable) {
        m_timer.stop();
        if (own && m_state.settings.isOn(app::Option::AutoUpdate))
            m_service.update();
        return;
    }
    // Once no new version is known any more, the hourly checks resume.
    if (m_service.status() != UpdateStatus::HandedOver && !m_timer.isActive())
        m_timer.start(CheckInterval);
}

} // namespace veltrane::update
