#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <array>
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

} // namespace veltrane::test
