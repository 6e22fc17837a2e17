/*
 * Checks the user behind a descriptor: both ends of a socket pair made by this process are
 * accepted, while a pipe end and the descriptor -1 are answered with false rather than an error.
 */
#include "platform/linux/SocketPeerCredentials.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

using veltrane::platform::linux_backend::SocketPeerCredentials;

TEST(SocketPeerCredentials, APeerOfThisProcessIsTheOwnUserAndWhatIsNoSocketIsNot)
{
    const SocketPeerCredentials credentials;
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(credentials.isOwnUser(pair[0]));
    EXPECT_TRUE(credentials.isOwnUser(pair[1]));
    ::close(pair[0]);
    ::close(pair[1]);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_FALSE(credentials.isOwnUser(pipeEnds[0]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_FALSE(credentials.isOwnUser(-1));
}
