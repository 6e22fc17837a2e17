#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace veltrane::app {
struct AppState;
}

namespace veltrane::update {

class UpdateService;

// How long after the start the first periodic check runs, and how often it runs afterwards.
inline constexpr std::chrono::milliseconds FirstCheckDelay{60'000};
inline constexpr std::chrono::milliseconds CheckInterval{3'600'000};

// Checks for a new version in the background: first `firstDelay` after the start, then hourly,
// and not at all while a new version is known. A new version found by its own check is installed
// at once when the AutoUpdate option is on. The timer runs only while a check is due.
class PeriodicCheck : public QObject {
    Q_OBJECT

public:
    PeriodicCheck(app::AppState& state, UpdateService& service,
                  std::chrono::milliseconds firstDelay = FirstCheckDelay,
                  QObject* parent = nullptr);

    bool isScheduled() const { return m_timer.isActive(); }

private:
    void run();
    void serviceChanged();

    app::AppState& m_state;
    UpdateService& m_service;
    QTimer m_timer;
    bool m_ownCheck = false;
};

} // namespace veltrane::update
