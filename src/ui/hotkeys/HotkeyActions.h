#pragma once

#include <QObject>

#include <functional>

namespace veltrane::app {
struct AppState;
}
namespace veltrane::capture {
class CapturePipeline;
}
namespace veltrane::platform {
class Clipboard;
}

namespace veltrane::ui {

class MainWindow;

// What the six global hotkeys act on.
struct HotkeyActionServices {
    app::AppState& state;
    platform::Clipboard& clipboard;
    capture::CapturePipeline& capture;
    MainWindow& mainWindow;
    // Shows the notification popup with what the clipboard holds now.
    std::function<void()> showPopup;
};

// The global hotkeys' ids, as registered by the options dialog.
enum HotkeyId : int {
    ShowPopupKey = 1,
    ClearClipboardKey = 2,
    ToggleTrackingKey = 3,
    AddClipboardKey = 4,
    ShowMainWindowKey = 5,
    CorrectLayoutKey = 6,
};

// Carries out the action of a global hotkey, whichever program has the focus when it is pressed.
class HotkeyActions final : public QObject {
    Q_OBJECT
public:
    explicit HotkeyActions(HotkeyActionServices services, QObject* parent = nullptr);

public Q_SLOTS:
    // Hotkey `id` (1..6) was pressed; other ids do nothing.
    void run(int id);

private:
    // The clipboard text as typed in the other keyboard layout; other content stays.
    void correctLayout();

    HotkeyActionServices m_services;
};

} // namespace veltrane::ui
