#pragma once

namespace veltrane::capture {
class CapturePipeline;
class SlotTable;
} // namespace veltrane::capture
namespace veltrane::history {
class HistoryWorker;
}
namespace veltrane::platform {
class Clipboard;
}

namespace veltrane::control {

class CommandTable;

// What the command line's commands work on in the running instance.
struct ClipboardServices {
    capture::SlotTable& slots;
    capture::CapturePipeline& capture;
    platform::Clipboard& clipboard;
    history::HistoryWorker& history;
};

// Adds `list`, `get`, `put`, `add`, `search` and `history` to `commands` (see CommandWords.h).
// `services` must outlive the table.
void addClipboardCommands(CommandTable& commands, const ClipboardServices& services);

} // namespace veltrane::control
