// The renamer's recomputation of every new name, as it runs after each change of a setting.

#include "rename/NewFileNames.h"

#include <QStringList>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltrane;

namespace {

// The default template with a case-insensitive replacement and a name case mode; the list is
// the argument's number of photos in a few folders. Ten times the files should take ten times
// as long.
void BM_RefreshNewFileNames(benchmark::State& state)
{
    const auto count = static_cast<qsizetype>(state.range(0));
    QStringList oldFileNames;
    oldFileNames.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        oldFileNames.append(u"/home/user/Pictures/Holiday "_s + QString::number(i % 7) +
                            u"/IMG_"_s + QString::number(i) + u" beach.JPG"_s);
    }
    rename::RenameSettings settings;
    settings.replaceText = true;
    settings.findText = u"img_"_s;
    settings.replacementText = u"photo "_s;
    settings.nameCase = rename::NameCaseMode::EveryWordCapitalised;
    settings.extCase = rename::ExtCaseMode::Lower;
    QRandomGenerator random(1);
    QStringList newFileNames;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rename::RefreshNewFileNames(oldFileNames, newFileNames, settings, random));
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(newFileNames.last().toStdString());
}
BENCHMARK(BM_RefreshNewFileNames)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
