/*
 * Checks the framing used on the control channel, from encoding a frame to getting it back out of
 * a FrameReader. Bytes go in with append(), next() gives a frame once it is complete, and wanted()
 * says how many more bytes to read. A header that breaks the rules puts the reader in a failed
 * state that it does not leave. Most tests send the same list of frames or a hand-made header
 * through it.
 */
#include "control/Frame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace veltrane::control;

namespace {

constexpr qsizetype Limit = 1000;

// Builds the header by hand, apart from encodeFrame(), so that the two can be compared. The shifts
// 24, 16, 8 and 0 put the highest byte first: 0x10203 becomes 00 01 02 03.
QByteArray header(char kind, quint32 length)
{
    QByteArray bytes(1, kind);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes;
}

// Every frame the reader gives, in order.
std::vector<Frame> readAll(FrameReader& reader)
{
    std::vector<Frame> frames;
    while (std::optional<Frame> frame = reader.next())
        frames.push_back(*frame);
    return frames;
}

// Chosen for their edges: payloads with zero bytes and line breaks, an empty one, and one of
// exactly Limit bytes, the longest that is allowed.
const std::vector<Frame> Frames{
    {FrameKind::Request, QByteArray("action\0show-window\0", 19)},
    {FrameKind::Output, QByteArray()},
    {FrameKind::Output, QByteArray("\0\xff\x01\r\n", 5)},
    {FrameKind::Message, QByteArray(Limit, 'm')},
    {FrameKind::Exit, QByteArray(1, '\3')},
};

void expectSameFrames(const std::vector<Frame>& got)
{
    // The sizes must agree before the loop, which indexes `got` by the length of Frames.
    ASSERT_EQ(got.size(), Frames.size());
    for (std::size_t i = 0; i < Frames.size(); ++i) {
        EXPECT_EQ(got[i].kind, Frames[i].kind) << i;
        EXPECT_EQ(got[i].payload, Frames[i].payload) << i;
    }
}

QByteArray encodedFrames()
{
    QByteArray stream;
    for (const Frame& frame : Frames)
        stream += encodeFrame(frame.kind, frame.payload);
    return stream;
}

} // namespace

TEST(Frame, TheHeaderIsTheKindAndTheLengthMostSignificantByteFirst)
{
    EXPECT_EQ(encodeFrame(FrameKind::Output, "abc"), header('O', 3) + "abc");
    EXPECT_EQ(encodeFrame(FrameKind::Exit, QByteArray(1, '\0')), header('X', 1) + '\0');
    EXPECT_EQ(encodeFrame(FrameKind::Message, QByteArray(0x10203, 'x')).left(FrameHeaderBytes),
              header('M', 0x10203));
}

TEST(Frame, FramesComeBackWholeAndInOrderHoweverTheBytesArrive)
{
    const QByteArray stream = encodedFrames();

    FrameReader atOnce(Limit);
    atOnce.append(stream);
    expectSameFrames(readAll(atOnce));

    FrameReader byteByByte(Limit);
    std::vector<Frame> frames;
    // The reader is emptied after every byte, so it has to keep a partial header or payload from
    // one append to the next.
    for (const char byte : stream) {
        byteByByte.append(QByteArrayView(&byte, 1));
        for (Frame& frame : readAll(byteByByte))
            frames.push_back(std::move(frame));
    }
    expectSameFrames(frames);
    EXPECT_FALSE(byteByByte.failed());
}

TEST(Frame, ReadingWhatTheReaderWantsNeverTakesMoreThanOneFrame)
{
    const QByteArray stream = encodedFrames();
    FrameReader reader(Limit);
    std::vector<Frame> frames;
    qsizetype taken = 0;
    while (taken < stream.size()) {
        // next() is tried before more bytes are added, so wanted() is asked only when no whole
        // frame is there, and must then be above zero.
        if (std::optional<Frame> frame = reader.next()) {
            frames.push_back(*frame);
            continue;
        }
        const qsizetype wanted = reader.wanted();
        ASSERT_GT(wanted, 0);
        ASSERT_LE(wanted, FrameHeaderBytes + Limit);
        // The minimum keeps the slice inside the stream if more is wanted than is left. `taken`
        // may then pass the end, which also stops the loop.
        reader.append(
            QByteArrayView(stream).sliced(taken, std::min(wanted, stream.size() - taken)));
        taken += wanted;
    }
    // The loop ends as soon as the last bytes are in, before next() is asked again, so the last
    // frame is collected here.
    for (Frame& frame : readAll(reader))
        frames.push_back(std::move(frame));
    expectSameFrames(frames);
}

TEST(Frame, AFrameOverTheLimitFailsAtItsHeaderBeforeItsPayloadIsKept)
{
    // One byte over the limit, and the largest length a header can carry, which would turn
    // negative in a signed 32-bit number.
    for (const quint32 length : {quint32(Limit + 1), quint32(0xFFFFFFFF)}) {
        FrameReader reader(Limit);
        reader.append(header('R', length));
        EXPECT_FALSE(reader.next().has_value()) << length;
        EXPECT_TRUE(reader.failed()) << length;
        EXPECT_TRUE(reader.tooLong()) << length;
        // Zero tells the caller to stop reading, since no further bytes can make the failed reader
        // give a frame.
        EXPECT_EQ(reader.wanted(), 0) << length;
    }
    // At the limit it is a frame.
    FrameReader reader(Limit);
    reader.append(encodeFrame(FrameKind::Request, QByteArray(Limit, 'r')));
    EXPECT_TRUE(reader.next().has_value());
}

TEST(Frame, AnUnknownKindFailsAndLaterBytesChangeNothing)
{
    FrameReader reader(Limit);
    // The length is allowed and the payload is complete, so only the kind is wrong: the reader has
    // failed, but not as too long.
    reader.append(header('Z', 2) + "ab");
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_TRUE(reader.failed());
    EXPECT_FALSE(reader.tooLong());
    reader.append(encodeFrame(FrameKind::Output, "fine"));
    EXPECT_FALSE(reader.next().has_value());
}

TEST(Frame, AFrameIsNotGivenUntilItsLastByteHasArrived)
{
    const QByteArray frame = encodeFrame(FrameKind::Output, "twelve bytes");
    FrameReader reader(Limit);
    reader.append(frame.chopped(1));
    EXPECT_FALSE(reader.next().has_value());
    // The header has been read by now, so the reader knows it holds 11 of 12 payload bytes and
    // wants just the one.
    EXPECT_EQ(reader.wanted(), 1);
    reader.append(frame.right(1));
    const std::optional<Frame> whole = reader.next();
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->payload, "twelve bytes");
}
