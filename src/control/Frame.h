#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace veltrane::control {

// The control channel carries frames both ways: a kind byte, the payload's length in four bytes
// (most significant first), then the payload.
//
// A client sends one Request frame; for a command that reads the client's standard input, Input
// frames follow it, the last one empty. The instance answers with Output and Message frames, as
// many as the command has, then one Exit frame, and closes the connection. An answer of any size
// is a run of Output frames.
enum class FrameKind : char {
    Request = 'R', // the command's words, each in UTF-8 and followed by a zero byte
    Input = 'I',   // bytes of the client's standard input; an empty one ends it
    Output = 'O',  // bytes for the client's standard output
    Message = 'M', // UTF-8 text for the client's standard error
    Exit = 'X',    // one byte: the client's exit code
};

struct Frame {
    FrameKind kind;
    QByteArray payload;
};

inline constexpr qsizetype FrameHeaderBytes = 5;
// The longest frame the instance sends; its output goes in pieces no longer than this.
inline constexpr qsizetype MaxAnswerFrameBytes = 64 * 1024;
// The longest Input frame a client sends; the instance takes frames up to its request limit.
inline constexpr qsizetype MaxInputFrameBytes = 64 * 1024;

QByteArray encodeFrame(FrameKind kind, QByteArrayView payload);

// Cuts arriving bytes into frames. A frame of an unknown kind or longer than the limit fails at
// its header, before any of its payload is kept; reading no more than `wanted()` at a time keeps
// the buffer within one frame.
class FrameReader {
public:
    explicit FrameReader(qsizetype maxPayloadBytes) : m_maxPayload(maxPayloadBytes) {}

    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    // The next whole frame; nothing while it has not all arrived, or once the reader failed.
    std::optional<Frame> next();
    // How many more bytes complete the header or the payload the reader waits for.
    qsizetype wanted() const;

    bool failed() const { return m_failure != Failure::None; }
    bool tooLong() const { return m_failure == Failure::TooLong; }

private:
    enum class Failure { None, UnknownKind, TooLong };

    // The payload length of the frame at the front, once its header is there and acceptable.
    std::optional<qsizetype> payloadLength();

    QByteArray m_buffer;
    qsizetype m_maxPayload;
    Failure m_failure = Failure::None;
};

} // namespace veltrane::control
