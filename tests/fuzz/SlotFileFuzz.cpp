#include "capture/SlotFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace veltrane::capture;

namespace {

bool sameRecord(const ClipSlot& a, const ClipSlot& b)
{
    return a.kind == b.kind && a.timeLabel == b.timeLabel && a.text == b.text && a.files == b.files;
}

} // namespace

// Whatever the input, a record, a list or a count read from it and written back reads the same
// again, and writing that gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));

    const ClipSlot slot = decodeSlotRecord(input);
    const QByteArray record = encodeSlotRecord(slot);
    const ClipSlot again = decodeSlotRecord(record);
    if (!sameRecord(slot, again) || encodeSlotRecord(again) != record)
        std::abort();

    const QStringList files = decodeSlotList(input);
    if (files.contains(QString()))
        std::abort();
    const QByteArray list = encodeSlotList(files);
    if (decodeSlotList(list) != files || encodeSlotList(decodeSlotList(list)) != list)
        std::abort();

    const int count = decodeIdFile(input);
    if (count < 0 || count > SlotCount || decodeIdFile(encodeIdFile(count)) != count)
        std::abort();
    return 0;
}
