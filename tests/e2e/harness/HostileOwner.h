#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace veltrane::e2e {

// A clipboard owner that misbehaves on purpose (tools/HostileOwner.cpp): a huge or endless
// transfer, answers that come late or never, thousands of format names. It is ended with the
// test.
class HostileOwner {
public:
    HostileOwner(const QStringList& arguments, const QProcessEnvironment& environment);
    ~HostileOwner();
    HostileOwner(const HostileOwner&) = delete;
    HostileOwner& operator=(const HostileOwner&) = delete;

    // It owns the clipboard (it said so).
    bool isReady() const { return m_ready; }
    // How many times it has given its list of formats so far, and how many formats whole.
    int lists();
    int answers();

private:
    void readOutput();

    QProcess m_process;
    bool m_ready = false;
    int m_lists = 0;
    int m_answers = 0;
};

} // namespace veltrane::e2e
