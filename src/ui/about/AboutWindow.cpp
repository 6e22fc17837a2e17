/*
 * Builds the About window and keeps it in step with the update service. Showing the window starts
 * a short timer, whose end asks the service to check; the service reports through `statusChanged`,
 * and `render` redraws the status line, icon and button from its current state. The window keeps
 * no copy of that state, so `render` can run at any time once the child widgets exist. A change of
 * language goes through `setLanguage`, which ends in the same `render`.
 */
#include "ui/about/AboutWindow.h"

#include "app/AppState.h"
#include "app/Version.h"
#include "ui/about/AboutTexts.h"
#include "ui/about/StatusIcon.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/GlowButton.h"
#include "ui/common/PictureButton.h"
#include "ui/common/pictures/Pictures.h"
#include "update/UpdateService.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace veltrane::ui::about {
namespace {

constexpr QSize Size(433, 160);
constexpr int HeaderHeight = 73;
const QColor Background(139, 190, 245);
constexpr int CheckDelayMs = 100;

QString version()
{
    return QString::fromUtf16(app::ProgramVersion);
}

} // namespace

// `services` holds references, so the objects behind them must outlive the window. The child
// widgets are owned by the window through their parent.
AboutWindow::AboutWindow(AboutServices services)
    : QWidget(nullptr, ui::BorderlessWindow::flagsFor(ui::WindowKind::OwnTaskBarEntry)),
      m_services(services), m_frame(new ui::BorderlessWindow(this, ui::WindowKind::OwnTaskBarEntry,
                                                             services.drag, services.desktop))
{
    // The children are placed at fixed coordinates with no layout, so the size is fixed too.
    setFixedSize(Size);
    setFont(ui::GlowButton::noteFont());
    m_frame->setBackground(Background);
    m_frame->addDraggableArea(this);

    auto* header = new QWidget(this);
    header->setGeometry(0, 0, Size.width(), HeaderHeight);
    header->setStyleSheet(u"background: rgb(91, 158, 239)"_s);
    m_frame->addDraggableArea(header);

    auto* name = new QLabel(u"Veltrane"_s, this);
    QFont nameFont(u"Times New Roman"_s);
    nameFont.setPixelSize(27);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setStyleSheet(u"color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 white, "
                        "stop: 1 rgb(148, 172, 214)); background: transparent"_s);
    name->move(12, 14);
    // Has to come before the version label is placed, which reads this label's width. `right()` is
    // the last pixel inside: a name 100 wide at 12 ends at 111, so the version starts at 113 and
    // one pixel stays free.
    name->adjustSize();
    m_frame->addDraggableArea(name);

    m_version = new QLabel(u" v"_s + version(), this);
    m_version->setTextFormat(Qt::PlainText);
    m_version->setStyleSheet(u"color: white; background: transparent"_s);
    m_version->move(name->geometry().right() + 2, 26);
    m_version->adjustSize();

    auto* picture = new QLabel(this);
    picture->setPixmap(ui::pixmap(ui::Picture::AppIcon, ui::Variant::Normal, devicePixelRatioF())
                           .scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setGeometry(284, 6, 128, 128);
    picture->setStyleSheet(u"background: transparent"_s);
    m_frame->addDraggableArea(picture);

    m_statusIcon = new StatusIcon(this);
    m_statusIcon->move(9, 137);
    m_status = new QLabel(this);
    // The line may quote the server's version text, which is never read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setGeometry(31, 139, 318, 14);
    m_frame->addDraggableArea(m_status);

    m_update = new QPushButton(this);
    m_update->setGeometry(352, 139, 73, 14);
    m_update->setStyleSheet(u"QPushButton { color: white; border: 1px solid rgb(60, 60, 60); "
                            "border-radius: 3px; background: qlineargradient(x1: 0, y1: 0, "
                            "x2: 0, y2: 1, stop: 0 rgb(90, 90, 90), stop: 0.5 black, stop: 1 "
                            "rgb(30, 30, 30)); } QPushButton:disabled { color: gray; }"_s);
    m_update->hide();
    // Only starts the installation; its progress comes back through `statusChanged`.
    connect(m_update, &QPushButton::clicked, this, [this] { m_services.service.update(); });

    auto* close = new ui::CloseButton(
        services.drag, ui::picturesOf(ui::Picture::CloseButton, devicePixelRatioF()), this);
    connect(close, &ui::PictureButton::clicked, this, &QWidget::hide);
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);

    // On a 1920 by 1080 screen at the origin the centre is (959, 539), which puts the top left
    // corner at (743, 460).
    QRect placed(QPoint(0, 0), Size);
    placed.moveCenter(services.desktop.screenGeometry().center());
    move(placed.topLeft());

    // Starting a running timer restarts it, so hiding and showing the window again within the
    // delay leads to one check. Hiding doesn't stop the timer.
    m_checkDelay.setSingleShot(true);
    m_checkDelay.setInterval(CheckDelayMs);
    connect(&m_checkDelay, &QTimer::timeout, this, &AboutWindow::runCheck);
    connect(&m_services.service, &update::UpdateService::statusChanged, this, &AboutWindow::render);
    // Must follow the creation of the labels, icon and button, as both calls dereference them.
    setLanguage();
    render();
}

void AboutWindow::open()
{
    show();
    raise();
    activateWindow();
}

void AboutWindow::setLanguage()
{
    setWindowTitle(texts::Caption.text() + QString::fromUtf16(texts::CaptionSeparator) +
                   QString::fromUtf16(app::ProgramTitle));
    m_update->setText(texts::UpdateButton.text());
    // When the program can't install updates, `render` disables the button and this tooltip gives
    // the reason.
    m_update->setToolTip(m_services.service.canInstall() ? QString()
                                                         : texts::FromPackageManager.text());
    // The status line is translated text as well and has to be made again in the new language.
    render();
}

QString AboutWindow::statusText() const
{
    return m_status->text();
}

QString AboutWindow::versionText() const
{
    return m_version->text();
}

void AboutWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_checkDelay.start();
}

void AboutWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the widget alive in every case, so `open` can show the same window
    // again.
    event->ignore();
    hide();
}

void AboutWindow::runCheck()
{
    m_services.service.check();
}

void AboutWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The test also protects construction: `setFont` sends a change event before the labels exist,
    // and only a language change may reach `setLanguage`.
    if (event->type() == QEvent::LanguageChange)
        setLanguage();
}

void AboutWindow::render()
{
    const update::UpdateService& service = m_services.service;
    QString text;
    // Statuses that set no look of their own, such as `Latest` and `NewVersion`, keep this one. A
    // status without a case would show an empty line with it.
    StatusIcon::Look look = StatusIcon::Look::Done;
    switch (service.status()) {
    case update::UpdateStatus::Idle:
        look = StatusIcon::Look::None;
        break;
    case update::UpdateStatus::Checking:
        text = texts::Checking.text();
        look = StatusIcon::Look::Turning;
        break;
    case update::UpdateStatus::Downloading:
        text = texts::Downloading.text();
        look = StatusIcon::Look::Turning;
        break;
    // Shares its text with `Downloading`, but the icon no longer turns.
    case update::UpdateStatus::HandedOver:
        text = texts::Downloading.text();
        break;
    case update::UpdateStatus::Latest:
        text = texts::Latest.text();
        break;
    case update::UpdateStatus::NewVersion:
        text = texts::NewVersion.text() + service.newVersion();
        break;
    case update::UpdateStatus::Unavailable:
        text = texts::Unavailable.text();
        look = StatusIcon::Look::Failed;
        break;
    case update::UpdateStatus::InsecureServer:
        text = texts::InsecureServer.text();
        look = StatusIcon::Look::Failed;
        break;
    }
    m_status->setText(text);
    // Going from `Checking` to `Downloading` keeps the turning look, so the icon isn't set again.
    if (look != m_statusIcon->look())
        m_statusIcon->setLook(look);
    // Visibility follows the status and enabling follows `canInstall`, so a new version is still
    // announced with a disabled button where the program can't replace itself.
    m_update->setVisible(service.status() == update::UpdateStatus::NewVersion);
    m_update->setEnabled(service.canInstall());
}

} // namespace veltrane::ui::about
