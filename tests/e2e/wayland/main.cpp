/*
 * Runs the tests around one shared WaylandSession, which GoogleTest sets up before the first and
 * tears down after the last.
 */
#include "WaylandSession.h"
#include "harness/ProcessTree.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    // Done before RUN_ALL_TESTS starts the session's programs, so that orphans they leave are
    // re-parented to this process.
    if (!veltrane::e2e::becomeSubreaper()) {
        std::cerr << "cannot adopt orphaned test processes\n";
        return 1;
    }
    // Owned and deleted by GoogleTest.
    ::testing::AddGlobalTestEnvironment(new veltrane::e2e::WaylandSession(
        QString::fromUtf8(VELTRANE_BINARY), QString::fromUtf8(VELTRANE_WAYLAND_OWNER)));
    return RUN_ALL_TESTS();
}
