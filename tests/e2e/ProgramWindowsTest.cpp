#include "ProgramWindowsTest.h"

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

void ProgramWindowsTest::startProgram()
{
    ProgramProcess& instance = start();
    ASSERT_NO_FATAL_FAILURE(waitUntilUp(instance));
    m_instance = &instance;
    ASSERT_NO_FATAL_FAILURE(waitForTrayIcon());
}

void ProgramWindowsTest::waitForTrayIcon() const
{
    ASSERT_TRUE(waitUntil([&] { return visibleProgramWindows() > 0; }));
}

QByteArray ProgramWindowsTest::slotRecord(int n) const
{
    return dataFileContent(u"cp.r."_s + QString::number(n));
}

void ProgramWindowsTest::showFromTray()
{
    ASSERT_TRUE(tools().mouseMove(TrayIcon.x(), TrayIcon.y()).ok());
    ASSERT_TRUE(tools().click(1).ok());
    ASSERT_TRUE(waitUntil([&] { return mainWindowShown(); }))
        << m_instance->describe().toStdString();
    m_window = *mainWindow();
}

void ProgramWindowsTest::chooseFromTrayMenu(int n)
{
    const qsizetype before = visibleProgramWindows();
    ASSERT_TRUE(tools().mouseMove(TrayIcon.x(), TrayIcon.y()).ok());
    ASSERT_TRUE(tools().click(3).ok());
    ASSERT_TRUE(waitUntil([&] { return visibleProgramWindows() == before + 1; }));
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(tools().key(u"Down"_s).ok());
    ASSERT_TRUE(tools().key(u"Return"_s).ok());
}

void ProgramWindowsTest::clickSlot(int n, int button)
{
    const int column = (n - 1) % 2;
    const int row = (n - 1) / 2;
    const QPoint inside = m_window.topLeft() + QPoint(column == 0 ? 100 : 315, 35 + 62 * row + 28);
    ASSERT_TRUE(tools().clickInWindow(MainTitle, inside, button));
}

} // namespace veltrane::e2e
