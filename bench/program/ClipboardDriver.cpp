// Plays the user's other programs for the program benchmark: takes the clipboard with one text
// after another, faster and more evenly than starting xclip for each.
//
//   veltrane_clipboard_driver serve
//     Reads a command a line from standard input: "text T" offers the text T, "file PATH" the
//     bytes of PATH as text. Prints "owned NS" once it holds the clipboard with the new entry and
//     "read NS" the first time another program reads that entry; NS are CLOCK_MONOTONIC
//     nanoseconds, the clock Python's time.monotonic_ns() reads. Ends at the end of its input.
//
//   veltrane_clipboard_driver series PREFIX COUNT INTERVAL_MS
//     Offers "PREFIX 0" to "PREFIX COUNT-1", each INTERVAL_MS after the one before. With
//     INTERVAL_MS 0 it moves on as soon as another program has read the entry, or after
//     ReadTimeoutMs when nobody does. Prints "offered N read R" and ends.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::bench {
namespace {

constexpr int ReadTimeoutMs = 2000;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Clipboard content that reports the first time another program asks for its bytes. Asking
// only for the list of formats does not count: a manager has read an entry once it fetched it.
class WatchedText : public QMimeData {
public:
    WatchedText(const QByteArray& utf8, std::function<void()> onFirstRead)
        : m_onFirstRead(std::move(onFirstRead))
    {
        setData(u"text/plain;charset=utf-8"_s, utf8);
        setData(u"text/plain"_s, utf8);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (m_onFirstRead) {
            // Cleared first: the callback may already replace this entry.
            const std::function<void()> onFirstRead = std::exchange(m_onFirstRead, {});
            onFirstRead();
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    mutable std::function<void()> m_onFirstRead;
};

void offer(const QByteArray& utf8, std::function<void()> onFirstRead)
{
    QGuiApplication::clipboard()->setMimeData(new WatchedText(utf8, std::move(onFirstRead)),
                                              QClipboard::Clipboard);
}

void printEvent(const char* what)
{
    std::printf("%s %lld\n", what, monotonicNs());
    std::fflush(stdout);
}

// The line protocol of `serve`.
class Server {
public:
    Server() : m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_input, &QSocketNotifier::activated, [this] { readInput(); });
    }

private:
    void readInput()
    {
        char chunk[65536];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            m_input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_pending.append(chunk, got);
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            run(line);
        }
    }

    static void run(const QByteArray& line)
    {
        QByteArray text;
        if (line.startsWith("text ")) {
            text = line.mid(5);
        } else if (line.startsWith("file ")) {
            QFile file(QString::fromUtf8(line.mid(5)));
            if (!file.open(QIODevice::ReadOnly)) {
                std::printf("error cannot read %s\n", line.mid(5).constData());
                std::fflush(stdout);
                return;
            }
            text = file.readAll();
        } else {
            std::printf("error unknown command\n");
            std::fflush(stdout);
            return;
        }
        offer(text, [] { printEvent("read"); });
        printEvent("owned");
    }

    QSocketNotifier m_input;
    QByteArray m_pending;
};

// The `series` run: one entry after another until COUNT were offered.
class Series {
public:
    Series(QByteArray prefix, int count, int intervalMs)
        : m_prefix(std::move(prefix)), m_count(count), m_intervalMs(intervalMs)
    {
        m_next.setSingleShot(true);
        m_next.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_next, &QTimer::timeout, [this] { offerNext(); });
    }

    // A process answers the first request for its clipboard only once its event loop runs, which
    // can take longer than the interval; the series starts once a warm-up entry has been read (or
    // has waited for a reader as long as an entry of the series would).
    void start()
    {
        offer("warm-up " + m_prefix, [this] { m_next.start(0); });
        m_next.start(ReadTimeoutMs);
    }

private:
    void offerNext()
    {
        if (m_offered == m_count) {
            std::printf("offered %d read %d\n", m_offered, m_read);
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        const QByteArray text = m_prefix + ' ' + QByteArray::number(m_offered);
        ++m_offered;
        offer(text, [this] {
            ++m_read;
            if (m_intervalMs == 0)
                m_next.start(0);
        });
        m_next.start(m_intervalMs == 0 ? ReadTimeoutMs : m_intervalMs);
    }

    QByteArray m_prefix;
    int m_count;
    int m_intervalMs;
    int m_offered = 0;
    int m_read = 0;
    QTimer m_next;
};

int usage()
{
    std::fputs("usage: veltrane_clipboard_driver serve\n"
               "       veltrane_clipboard_driver series PREFIX COUNT INTERVAL_MS\n",
               stderr);
    return 2;
}

} // namespace
} // namespace veltrane::bench

int main(int argc, char** argv)
{
    using namespace veltrane::bench;
    QGuiApplication app(argc, argv);
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 1 && arguments.first() == u"serve"_s) {
        Server server;
        return QGuiApplication::exec();
    }
    bool countOk = false;
    bool intervalOk = false;
    if (arguments.size() == 4 && arguments.first() == u"series"_s) {
        const int count = arguments.at(2).toInt(&countOk);
        const int intervalMs = arguments.at(3).toInt(&intervalOk);
        if (countOk && intervalOk && count >= 0 && intervalMs >= 0) {
            Series series(arguments.at(1).toUtf8(), count, intervalMs);
            series.start();
            return QGuiApplication::exec();
        }
    }
    return usage();
}
