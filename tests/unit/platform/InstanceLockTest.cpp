#include "platform/linux/FlockInstanceLock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace Qt::StringLiterals;
using veltrane::platform::linux_backend::FlockInstanceLock;

namespace {

// A child process that takes the lock, reports through a pipe and waits to be killed; -1 when
// it could not take the lock.
pid_t startHolder(const QString& path)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        FlockInstanceLock lock(path);
        const char held = lock.tryAcquire() ? 1 : 0;
        [[maybe_unused]] const auto written = write(ready[1], &held, 1);
        if (held)
            pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    const bool reported = read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
    if (reported)
        return child;
    waitpid(child, nullptr, 0);
    return -1;
}

} // namespace

TEST(FlockInstanceLock, HeldByOneProcessAndFreedWhenItIsKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Veltrane.lock"_s);
    const pid_t holder = startHolder(path);
    ASSERT_GT(holder, 0);

    FlockInstanceLock second(path);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.waitUntilFree(120));

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(second.waitUntilFree(5000));
    EXPECT_TRUE(second.tryAcquire());
    // Held by us now: another process is refused.
    const pid_t third = startHolder(path);
    EXPECT_EQ(third, -1);
}
