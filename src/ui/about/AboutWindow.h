#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace veltrane::app {
struct AppState;
}
namespace veltrane::platform {
class Desktop;
}
namespace veltrane::ui {
class BorderlessWindow;
class DragState;
} // namespace veltrane::ui
namespace veltrane::update {
class UpdateService;
}

namespace veltrane::ui::about {

class StatusIcon;

struct AboutServices {
    app::AppState& state;
    update::UpdateService& service;
    ui::DragState& drag;
    const platform::Desktop& desktop;
};

// The About window: the program's name and version and the state of the update check, which
// runs every time the window is shown; the Update button installs a new version. Closing it, its
// close button and Esc only hide it. It renders the update service's state and forwards the
// button to it.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(AboutServices services);

    // Shows the window, or raises it when it shows.
    void open();
    // The caption and the texts in the language in use; again at every change of it.
    void setLanguage();

    QString statusText() const;
    QString versionText() const;
    StatusIcon& statusIcon() const { return *m_statusIcon; }
    QPushButton& updateButton() const { return *m_update; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void runCheck();
    void render();

    AboutServices m_services;
    ui::BorderlessWindow* m_frame;
    QLabel* m_version = nullptr;
    StatusIcon* m_statusIcon = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_update = nullptr;
    QTimer m_checkDelay;
};

} // namespace veltrane::ui::about
