// How long the user-interface thread stalls while the clipboard of a slow owner is read.
//
//   veltrane_read_stall_bench HOSTILE_OWNER [READS]
//
// Runs on the X display of DISPLAY. HOSTILE_OWNER (tests/e2e/veltrane_hostile_owner) takes the
// clipboard with a text and thirty formats that each answer four seconds after the one before.
// While each read of it is under way, a timer on the user-interface thread ticks every
// millisecond; the longest gap between two ticks is the longest stall. For comparison it first
// asks Qt's synchronous clipboard for one of those formats, as every format used to be read, and
// times how long that call keeps the thread. Prints the figures; judges none.

#include "platform/linux/X11Clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using veltrane::platform::ClipboardView;
using veltrane::platform::ReadScope;

namespace {

struct ReadFigures {
    qint64 longestStallMs = 0;
    qint64 readMs = 0;
};

ReadFigures timeOneRead(veltrane::platform::Clipboard& clipboard)
{
    QElapsedTimer sinceTick;
    QElapsedTimer read;
    ReadFigures figures;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        figures.longestStallMs = std::max(figures.longestStallMs, sinceTick.restart());
    });
    bool answered = false;
    QObject context;
    sinceTick.start();
    read.start();
    tick.start();
    clipboard.read(ReadScope::Everything, &context, [&](std::unique_ptr<ClipboardView>) {
        figures.readMs = read.elapsed();
        answered = true;
    });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    figures.longestStallMs = std::max(figures.longestStallMs, sinceTick.elapsed());
    return figures;
}

} // namespace

// The slow owner, with the clipboard taken; killed when it goes.
class SlowOwner {
public:
    explicit SlowOwner(const QString& program)
    {
        m_process.start(program, {u"slow"_s, u"30"_s, u"4000"_s});
        m_ready = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
    }
    ~SlowOwner()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool isReady() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s HOSTILE_OWNER [READS]\n", argv[0]);
        return 2;
    }
    const int reads = arguments.size() > 2 ? arguments.at(2).toInt() : 5;

    {
        // One format read through Qt's synchronous clipboard, as every format used to be read.
        SlowOwner owner(arguments.at(1));
        if (!owner.isReady())
            return 1;
        QElapsedTimer blocked;
        blocked.start();
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard))
            data->data(u"application/x-slow-0"_s);
        std::printf("one format read through Qt's synchronous clipboard held the thread %lld ms\n",
                    static_cast<long long>(blocked.elapsed()));
    }

    SlowOwner owner(arguments.at(1));
    if (!owner.isReady())
        return 1;
    veltrane::platform::linux_backend::X11Clipboard clipboard;
    std::printf("read  longest stall (ms)  read answered after (ms)\n");
    qint64 worst = 0;
    for (int n = 1; n <= reads; ++n) {
        const ReadFigures figures = timeOneRead(clipboard);
        worst = std::max(worst, figures.longestStallMs);
        std::printf("%4d  %20lld  %24lld\n", n, static_cast<long long>(figures.longestStallMs),
                    static_cast<long long>(figures.readMs));
    }
    std::printf("longest stall over %d reads: %lld ms\n", reads, static_cast<long long>(worst));
    return 0;
}
