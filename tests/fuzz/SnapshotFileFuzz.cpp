#include "capture/SnapshotFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using veltrane::capture::parseSnapshot;
using veltrane::capture::readSnapshot;
using veltrane::capture::serializeSnapshot;
using veltrane::capture::SnapshotRecords;

// Whatever the input, the records read must be the input's own bytes, in place: written back they
// give the input after its count field, up to where the reading stopped. Reading from a device
// gives the same records, and writing and reading again changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const SnapshotRecords records = parseSnapshot(input);

    const QByteArray written = serializeSnapshot(records);
    if (records.isEmpty()) {
        if (written.size() != 4)
            std::abort();
    } else if (written.size() > input.size() ||
               QByteArrayView(written).sliced(4) != input.sliced(4, written.size() - 4)) {
        std::abort();
    }

    QByteArray copy(input.data(), input.size());
    QBuffer device(&copy);
    if (!device.open(QIODevice::ReadOnly) || readSnapshot(device) != records)
        std::abort();
    if (parseSnapshot(written) != records)
        std::abort();
    return 0;
}
