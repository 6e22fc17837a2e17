/*
 * Runs the two commands of a clipboard driver on whichever ClipboardOwner it is given. runDriver
 * builds either a Server, fed by standard input, or a Series, paced by one timer, and keeps it on
 * its stack while the event loop runs. Both hand texts to the owner and learn of reads through
 * callbacks, which print a line or move the timer. The owner is held by reference, so it has to
 * live until runDriver returns.
 */
#include "DriverCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::bench {
namespace {

void printEvent(const char* what)
{
    std::printf("%s %lld\n", what, monotonicNs());
    // Flushed line by line: into a pipe stdout is fully buffered, and a program waiting for the
    // event would see it much later.
    std::fflush(stdout);
}

// The line protocol of `serve`.
class Server {
public:
    explicit Server(ClipboardOwner& owner)
        : m_owner(owner), m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_input, &QSocketNotifier::activated, [this] { readInput(); });
    }

private:
    void readInput()
    {
        char chunk[65536];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            // At its end the input stays readable, so an enabled notifier would keep firing until
            // the loop stops. A last line without its newline is dropped.
            m_input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_pending.append(chunk, got);
        qsizetype end = 0;
        // A read can end in the middle of a line: from "text a\nte" this runs "text a" and keeps
        // "te" for the next read.
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            run(line);
        }
    }

    void run(const QByteArray& line)
    {
        QByteArray text;
        // Both prefixes are five bytes long and the rest is taken untrimmed, so "text " alone
        // offers an empty text. A text with line breaks has to come through "file".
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
        m_owner.offer(
            text, [] { printEvent("owned"); }, [] { printEvent("read"); });
    }

    ClipboardOwner& m_owner;
    QSocketNotifier m_input;
    QByteArray m_pending;
};

// The `series` run: one entry after another until COUNT were offered.
class Series {
public:
    Series(ClipboardOwner& owner, QByteArray prefix, int count, int intervalMs)
        : m_owner(owner), m_prefix(std::move(prefix)), m_count(count), m_intervalMs(intervalMs)
    {
        // Starting the timer while it runs replaces the pending timeout, which is how a read cuts
        // a wait short.
        m_next.setSingleShot(true);
        m_next.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_next, &QTimer::timeout, [this] { offerNext(); });
    }

    // A process answers the first request for its clipboard only once its event loop runs, which
    // can take longer than the interval; the series starts once a warm-up entry has been read (or
    // has waited for a reader as long as an entry of the series would).
    void start()
    {
        m_owner.offer("warm-up " + m_prefix, {}, [this] { m_next.start(0); });
        m_next.start(ReadTimeoutMs);
    }

private:
    void offerNext()
    {
        // Reached one full wait after the last offer, so that entry gets its time to be read too.
        // COUNT 2 at 50 ms offers at 0 and 50 and prints the summary at 100; COUNT 0 prints
        // "offered 0 read 0".
        if (m_offered == m_count) {
            std::printf("offered %d read %d\n", m_offered, m_read);
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        const QByteArray text = m_prefix + ' ' + QByteArray::number(m_offered);
        ++m_offered;
        m_owner.offer(text, {}, [this] {
            ++m_read;
            if (m_intervalMs == 0)
                m_next.start(0);
        });
        // With interval 0 this is just the limit for a missing reader; with 50 the next entry
        // follows after 50 ms, read or not.
        m_next.start(m_intervalMs == 0 ? ReadTimeoutMs : m_intervalMs);
    }

    ClipboardOwner& m_owner;
    QByteArray m_prefix;
    int m_count;
    int m_intervalMs;
    int m_offered = 0;
    int m_read = 0;
    QTimer m_next;
};

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s serve\n"
                 "       %s series PREFIX COUNT INTERVAL_MS\n",
                 program, program);
    return 2;
}

} // namespace

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345 ns give 12000000345.
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

int runDriver(const char* program, const QStringList& arguments, ClipboardOwner& owner)
{
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    if (arguments.size() == 1 && arguments.first() == u"serve"_s) {
        Server server(owner);
        return QCoreApplication::exec();
    }
    bool countOk = false;
    bool intervalOk = false;
    if (arguments.size() == 4 && arguments.first() == u"series"_s) {
        const int count = arguments.at(2).toInt(&countOk);
        const int intervalMs = arguments.at(3).toInt(&intervalOk);
        // A number that does not parse or is negative falls through to the usage text and exit
        // code 2.
        if (countOk && intervalOk && count >= 0 && intervalMs >= 0) {
            Series series(owner, arguments.at(1).toUtf8(), count, intervalMs);
            series.start();
            return QCoreApplication::exec();
        }
    }
    return usage(program);
}

} // namespace veltrane::bench
