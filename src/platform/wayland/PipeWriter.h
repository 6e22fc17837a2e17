#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class QSocketNotifier;

namespace veltrane::platform::wayland {

// Writes our clipboard content into the pipe of a program that asked for it, as fast as that
// program reads, without ever waiting for it; a reader that stops reading is dropped after a while.
class PipeWriter final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds Patience{10};

    // Takes `fd` over and closes it when done.
    PipeWriter(int fd, QByteArray bytes, QObject* parent = nullptr);
    ~PipeWriter() override;

Q_SIGNALS:
    // Everything was written, or the reader went away or took too long.
    void finished();

private:
    void writeAvailable();
    void finish();

    int m_fd;
    QByteArray m_bytes;
    qsizetype m_written = 0;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer m_patience;
};

} // namespace veltrane::platform::wayland
