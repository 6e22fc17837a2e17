/*
 * Packs and unpacks the frames of the control channel. encodeFrame() puts a five-byte header
 * before the payload; FrameReader buffers bytes until next() can cut a whole frame off the front.
 * A failure stays, since a bad header leaves no way to find where the next frame starts.
 */
#include "control/Frame.h"

#include <QtEndian>

namespace veltrane::control {
namespace {

bool isKnownKind(char kind)
{
    for (const FrameKind known : {FrameKind::Request, FrameKind::Input, FrameKind::Output,
                                  FrameKind::Message, FrameKind::Exit}) {
        if (kind == static_cast<char>(known))
            return true;
    }
    return false;
}

} // namespace

QByteArray encodeFrame(FrameKind kind, QByteArrayView payload)
{
    QByteArray frame(FrameHeaderBytes, Qt::Uninitialized);
    frame[0] = static_cast<char>(kind);
    // Length 65536 is written as the bytes 0, 1, 0, 0; with the kind this fills all five
    // uninitialized header bytes.
    qToBigEndian(static_cast<quint32>(payload.size()), frame.data() + 1);
    frame.append(payload);
    return frame;
}

std::optional<qsizetype> FrameReader::payloadLength()
{
    if (failed() || m_buffer.size() < FrameHeaderBytes)
        return std::nullopt;
    if (!isKnownKind(m_buffer[0])) {
        m_failure = Failure::UnknownKind;
        return std::nullopt;
    }
    const auto length = qFromBigEndian<quint32>(m_buffer.constData() + 1);
    if (length > static_cast<quint64>(m_maxPayload)) {
        m_failure = Failure::TooLong;
        return std::nullopt;
    }
    return static_cast<qsizetype>(length);
}

std::optional<Frame> FrameReader::next()
{
    const std::optional<qsizetype> length = payloadLength();
    if (!length || m_buffer.size() < FrameHeaderBytes + *length)
        return std::nullopt;
    Frame frame{static_cast<FrameKind>(m_buffer[0]), m_buffer.mid(FrameHeaderBytes, *length)};
    m_buffer.remove(0, FrameHeaderBytes + *length);
    return frame;
}

// With a header for 100 bytes and 45 bytes buffered, 5 + 100 - 45 gives 60. A length over the
// limit gives 0 here, but it is next() that records the failure. The lower bound of 0 covers a
// buffer that already holds more than one frame.
qsizetype FrameReader::wanted() const
{
    if (failed())
        return 0;
    if (m_buffer.size() < FrameHeaderBytes)
        return FrameHeaderBytes - m_buffer.size();
    const auto length = qFromBigEndian<quint32>(m_buffer.constData() + 1);
    if (length > static_cast<quint64>(m_maxPayload))
        return 0;
    return std::max<qsizetype>(FrameHeaderBytes + static_cast<qsizetype>(length) - m_buffer.size(),
                               0);
}

} // namespace veltrane::control
