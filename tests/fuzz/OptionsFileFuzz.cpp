#include "app/OptionsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace veltrane::app;

// At most nine values come out of any input, and the formatted form of what was read (padded with
// zeros) reads back to the same values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<int> values = parseOptionsLines(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (values.size() > OptionsLineCount) {
        std::abort();
    }
    OptionsLines padded{};
    for (qsizetype i = 0; i < values.size(); ++i) {
        padded[static_cast<std::size_t>(i)] = values.at(i);
    }
    const QList<int> again = parseOptionsLines(formatOptionsLines(padded));
    if (again != QList<int>(padded.begin(), padded.end())) {
        std::abort();
    }
    return 0;
}
