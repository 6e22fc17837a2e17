#pragma once

#include <QByteArray>

#include <cstdint>

namespace veltrane::platform {

// Clipboard formats are numbered as the snapshot files store them. The three fixed ids are
// understood everywhere; every other format a backend meets gets a registered id from
// `FirstRegisteredFormat` up, kept stable across restarts by the backend.
using FormatId = std::uint32_t;

namespace format {
inline constexpr FormatId Text8 = 1;
inline constexpr FormatId UnicodeText = 13;
inline constexpr FormatId FileList = 15;
inline constexpr FormatId FirstRegisteredFormat = 0xC000;
} // namespace format

// One format of a clipboard content: its id and its bytes exactly as stored.
struct ClipboardFormat {
    FormatId id = 0;
    QByteArray bytes;

    friend bool operator==(const ClipboardFormat&, const ClipboardFormat&) = default;
};

} // namespace veltrane::platform
