// The X11 backends need a QGuiApplication connected to the test desktop, which does not exist
// until the harness has started it. So the program runs twice: the first run starts the desktop
// and runs itself again on it, where the tests run.

#include "harness/DesktopSession.h"
#include "harness/ProcessTree.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

const char* const OnDesktop = "VELTRANE_X11_TESTS_ON_DESKTOP";

int runTests(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The forked xclip owners stay below this run, so each test can end its own.
    veltrane::e2e::becomeSubreaper();
    return RUN_ALL_TESTS();
}

int runOnDesktop(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!veltrane::e2e::becomeSubreaper()) {
        std::cerr << "cannot adopt orphaned test processes\n";
        return 1;
    }
    veltrane::e2e::DesktopSession desktop;
    desktop.SetUp();
    if (desktop.display().isEmpty()) {
        std::cerr << "the test desktop did not start\n";
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(desktop.environment());
    environment.insert(QString::fromLatin1(OnDesktop), u"1"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    QProcess tests;
    tests.setProcessEnvironment(environment);
    tests.setProcessChannelMode(QProcess::ForwardedChannels);
    tests.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    tests.waitForFinished(-1);
    desktop.TearDown();
    return tests.exitStatus() == QProcess::NormalExit ? tests.exitCode() : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return qEnvironmentVariableIsSet(OnDesktop) ? runTests(argc, argv) : runOnDesktop(argc, argv);
}
