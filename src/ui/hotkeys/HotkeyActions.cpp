#include "ui/hotkeys/HotkeyActions.h"

#include "app/AppState.h"
#include "capture/CapturePipeline.h"
#include "platform/Clipboard.h"
#include "text/ErrorKeyboard.h"
#include "ui/main/MainWindow.h"

namespace veltrane::ui {

HotkeyActions::HotkeyActions(HotkeyActionServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{}

void HotkeyActions::run(int id)
{
    switch (id) {
    case ShowPopupKey:
        m_services.showPopup();
        break;
    case ClearClipboardKey:
        m_services.mainWindow.clearClipboard();
        break;
    case ToggleTrackingKey:
        m_services.mainWindow.toggleTracking();
        break;
    case AddClipboardKey:
        // Tracking captures every change by itself; the key matters only while it is paused.
        if (m_services.state.trackingPaused)
            m_services.capture.captureNow();
        break;
    case ShowMainWindowKey:
        m_services.mainWindow.showWindow();
        break;
    case CorrectLayoutKey:
        correctLayout();
        break;
    default:
        break;
    }
}

void HotkeyActions::correctLayout()
{
    m_services.clipboard.read(
        platform::ReadScope::Entry, this, [this](std::unique_ptr<platform::ClipboardView> view) {
            // Secret content put back as plain text would lose its mark and be recorded.
            if (!view || view->isSecret() || !view->hasText())
                return;
            const QString text = view->text();
            const QString corrected = text::ErrorKeyboard(text, text::decideDirection);
            // A text without a deciding character stays as it is, and so does the clipboard.
            if (corrected != text)
                m_services.clipboard.setText(corrected);
        });
}

} // namespace veltrane::ui
