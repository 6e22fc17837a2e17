/*
 * Checks that ready is emitted from the event loop of the owner's thread, and that posts made
 * before the loop runs are merged into one. The tests pump the loop by hand with processEvents,
 * which needs the application object from the global environment.
 */
#include "history/ThreadNotice.h"

#include "../common/QtApplicationEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using veltrane::history::ThreadNotice;

namespace {

[[maybe_unused]] auto* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

// Posts `count` times from a thread of its own and returns once that thread has ended.
void postFromAnotherThread(ThreadNotice& notice, int count)
{
    std::thread poster([&] {
        for (int i = 0; i < count; ++i)
            notice.post();
    });
    poster.join();
}

TEST(ThreadNotice, PostsFromAnotherThreadArriveOnTheOwnersLoopOnceForEachBurst)
{
    ThreadNotice notice;
    int ready = 0;
    QObject::connect(&notice, &ThreadNotice::ready, [&] { ++ready; });

    postFromAnotherThread(notice, 100);
    EXPECT_EQ(ready, 0) << "emitted on the posting thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, 1);

    // A second pass shows that the 100 posts left no further emission queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, 1);

    postFromAnotherThread(notice, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, 2);
}

TEST(ThreadNotice, APostWhileReadyIsHandledBringsAnotherReady)
{
    ThreadNotice notice;
    int ready = 0;
    QObject::connect(&notice, &ThreadNotice::ready, [&] {
        // Only the first ready posts again; without the condition each one would bring another
        // without end.
        if (++ready == 1)
            postFromAnotherThread(notice, 1);
    });

    notice.post();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(ready, 2);
}

} // namespace
