#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace veltrane::e2e {

// A D-Bus session bus of the test's own, which nothing else on the computer uses: its daemon
// starts no services, so a name is owned only by a program the test started.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon; false, with the reason in error(), when it did not come up.
    bool start();
    QString address() const { return m_address; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

} // namespace veltrane::e2e
