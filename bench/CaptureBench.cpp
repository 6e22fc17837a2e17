// The capture path without its deliberate waits, and clipboard snapshots of 1 MB and 100 MB.

#include "app/AppState.h"
#include "capture/CapturePipeline.h"
#include "capture/SlotTable.h"
#include "capture/SnapshotFile.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakeClipboard.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltrane;

namespace {

// Stands in for the real history and only counts the rows it is handed, so the benchmark times the
// hand-over but no storing of rows. Both kinds of row go into one total.
class CountingSink final : public capture::HistorySink {
public:
    void addText(const QString&, const QDateTime&) override { ++rows; }
    void addFiles(const QStringList&, const QDateTime&) override { ++rows; }
    int rows = 0;
};

// One capture of a new text as another program offers it: the clipboard read, the history row
// handed over, the record files, the snapshot and the slot files moved into place (the twelve
// slots rotate, so every capture drops the oldest).
void BM_CaptureOfANewText(benchmark::State& state)
{
    QTemporaryDir folder;
    app::AppState appState;
    appState.settings.resetOptionsToDefaults();
    capture::SlotTable slots(folder.path());
    slots.load();
    platform::fake::FakeClipboard clipboard;
    clipboard.setListening(false);
    CountingSink history;
    // Declared after everything it is given, so it is destroyed before any of them.
    capture::CapturePipeline pipeline(clipboard, slots, appState, history);

    const auto textSize = static_cast<qsizetype>(state.range(0));
    int serial = 0;
    for (auto _ : state) {
        // Building the text and offering it are kept off the clock; only captureNow() is timed.
        state.PauseTiming();
        QString text = QString::number(++serial);
        // The leading serial makes each text differ from the last, and the padding keeps the
        // length constant: for size 100, serial 12 is followed by 98 x's. The size must not be
        // smaller than the serial's digit count.
        text += QString(textSize - text.size(), u'x');
        clipboard.setContentFromOtherProgram(
            {{platform::format::UnicodeText, platform::encodeUnicodeText(text)},
             {0xC001, "<p>" + text.toUtf8() + "</p>"}});
        state.ResumeTiming();
        pipeline.captureNow();
    }
    state.SetLabel(std::to_string(slots.usedCount()) + " slots, " + std::to_string(history.rows) +
                   " rows");
}
BENCHMARK(BM_CaptureOfANewText)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The image takes what the halving leaves, so the two large records add up to exactly `bytes` even
// when it is odd: 5 gives 2 and 3. The short text record comes on top and is not part of the
// reported throughput.
capture::SnapshotRecords snapshotOfSize(qsizetype bytes)
{
    QByteArray html(bytes / 2, 'h');
    QByteArray image(bytes - html.size(), '\x89');
    return {{platform::format::UnicodeText, platform::encodeUnicodeText(u"text"_s)},
            {0xC001, html},
            {0xC002, image}};
}

void BM_SnapshotWrite(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto records = snapshotOfSize(state.range(0));
    // Every iteration writes to this same path, so all but the first find a file already there.
    const QString path = folder.filePath(u"cp.0"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(capture::writeSnapshotFile(path, records));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SnapshotWrite)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

void BM_SnapshotRead(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"cp.0"_s);
    // Written once, before timing starts; the loop only reads it.
    capture::writeSnapshotFile(path, snapshotOfSize(state.range(0)));
    for (auto _ : state) {
        // A new QFile each time starts reading at the beginning. Opening it and closing it in the
        // destructor are both part of the measured time.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(capture::readSnapshot(file));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SnapshotRead)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

} // namespace

// The pipeline's timers want an application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Removes the benchmark library's own flags from the arguments, and must come before the run
    // for them to take effect.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
