#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace veltrane::test {

// A QCoreApplication for the whole test program, for code that talks through the event loop.
// Register it with ::testing::AddGlobalTestEnvironment.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv.data()); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "veltrane_tests";
    std::array<char*, 2> m_argv{m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

// Processes events until `done` holds; false when it still does not after a minute. The limit
// only keeps a broken service from hanging the run; nothing is measured.
inline bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer safety;
    safety.start();
    while (!done()) {
        if (safety.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace veltrane::test
