// The program benchmark's clipboard driver on a Wayland compositor (the commands:
// DriverCommands.h). It copies through the compositor's data-control protocol, as a Wayland
// program's copy arrives.

#include "DriverCommands.h"
#include "platform/wayland/DataControl.h"
#include "platform/wayland/PipeWriter.h"
#include "platform/wayland/WaylandConnection.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using veltrane::platform::wayland::DataControl;
using veltrane::platform::wayland::PipeWriter;
using veltrane::platform::wayland::WaylandConnection;

namespace veltrane::bench {
namespace {

// The types of a text, as the X11 driver's entries offer it.
const QStringList TextTypes = {u"text/plain;charset=utf-8"_s, u"text/plain"_s};

// Writes as much of `bytes` into `fd` as it takes now, without waiting; -1 when the reader has
// gone.
qsizetype writeWhatFits(int fd, const QByteArray& bytes)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + written,
                                    static_cast<std::size_t>(bytes.size() - written));
        if (put > 0)
            written += put;
        else if (put < 0 && errno == EAGAIN)
            break;
        else if (put < 0 && errno != EINTR)
            return -1;
    }
    return written;
}

class DataControlOwner final : public ClipboardOwner, private DataControl::Listener {
public:
    explicit DataControlOwner(WaylandConnection& connection)
    {
        m_control = platform::wayland::bindDataControl(connection, *this);
        // The compositor first announces the clipboard as it was, perhaps an entry of an earlier
        // driver with the same types: it has to be past before an entry of ours is awaited.
        if (m_control)
            connection.roundtrip();
    }

    bool isBound() const { return m_control != nullptr; }

    void offer(const QByteArray& utf8, std::function<void()> onOwned,
               std::function<void()> onFirstRead) override
    {
        const std::uint64_t source = m_control->setSelection(TextTypes);
        m_entries.insert(source, Entry{utf8, std::move(onFirstRead)});
        ++m_unannounced;
        m_onOwned = std::move(onOwned);
    }

private:
    struct Entry {
        QByteArray bytes;
        std::function<void()> onFirstRead;
    };

    // The compositor announces every selection we set to us as well, in the order we set them;
    // one of other types was set by another program. Once the newest of ours is announced, the
    // compositor holds it as the clipboard.
    void selectionChanged(bool present, const QStringList& types) override
    {
        if (!present || m_unannounced == 0 ||
            QSet<QString>(types.cbegin(), types.cend()) !=
                QSet<QString>(TextTypes.cbegin(), TextTypes.cend()))
            return;
        if (--m_unannounced == 0 && m_onOwned)
            std::exchange(m_onOwned, {})();
    }

    void sendRequested(std::uint64_t source, const QString& type, int fd) override
    {
        const auto entry = m_entries.find(source);
        if (entry == m_entries.end() || !TextTypes.contains(type)) {
            ::close(fd);
            return;
        }
        // Taken first: the callback may already offer the next entry.
        const std::function<void()> onFirstRead = std::exchange(entry->onFirstRead, {});
        write(fd, entry->bytes);
        if (onFirstRead)
            onFirstRead();
    }

    void sourceCancelled(std::uint64_t source) override { m_entries.remove(source); }

    // Hands the reader what its pipe takes at once before the read is reported, as an X11 owner
    // answers within its handler of the request: an entry offered next cannot overtake it. The
    // rest follows as fast as the reader reads, without holding the event loop.
    void write(int fd, const QByteArray& bytes)
    {
        const qsizetype written = writeWhatFits(fd, bytes);
        if (written < 0 || written == bytes.size()) {
            ::close(fd);
            return;
        }
        auto writer = std::make_unique<PipeWriter>(fd, bytes.mid(written));
        PipeWriter* started = writer.get();
        QObject::connect(started, &PipeWriter::finished, started, [this, started] {
            const auto it = std::find_if(m_writers.begin(), m_writers.end(),
                                         [started](const auto& w) { return w.get() == started; });
            if (it != m_writers.end()) {
                it->release()->deleteLater();
                m_writers.erase(it);
            }
        });
        m_writers.push_back(std::move(writer));
    }

    std::unique_ptr<DataControl> m_control;
    QHash<std::uint64_t, Entry> m_entries;
    // Our selections set but not yet announced back, and what waits for the newest one.
    int m_unannounced = 0;
    std::function<void()> m_onOwned;
    std::vector<std::unique_ptr<PipeWriter>> m_writers;
};

} // namespace
} // namespace veltrane::bench

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A reader that closes its end of the pipe early must not end the driver.
    std::signal(SIGPIPE, SIG_IGN);
    WaylandConnection connection;
    veltrane::bench::DataControlOwner owner(connection);
    if (!owner.isBound()) {
        std::fputs("veltrane_wayland_clipboard_driver: no compositor with data control at "
                   "WAYLAND_DISPLAY\n",
                   stderr);
        return 1;
    }
    return veltrane::bench::runDriver("veltrane_wayland_clipboard_driver",
                                      QCoreApplication::arguments().mid(1), owner);
}
