#include "ui/notify/PopupWindow.h"

#include "app/AppState.h"
#include "capture/CapturePipeline.h"
#include "platform/Desktop.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/SnapRules.h"
#include "ui/common/WindowOpacity.h"
#include "ui/common/pictures/Pictures.h"
#include "ui/notify/PopupRules.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::ui::notify {
namespace {

constexpr QColor Background{0x5B, 0x9E, 0xEF};
constexpr int OpacityStep = 5;
// The etched line between the content and the count line.
constexpr int SeparatorTop = 61;
constexpr int ContentPointSize = 8;
constexpr int CountPointSize = 10;

// The window background with a faint etched line above the count line.
QPixmap popupBackground(qreal devicePixelRatio)
{
    QPixmap picture = windowBackground(PopupWindow::Size, {Background}, devicePixelRatio);
    QPainter painter(&picture);
    const int width = PopupWindow::Size.width();
    painter.fillRect(QRect(8, SeparatorTop, width - 16, 1), QColor(20, 60, 130, 70));
    painter.fillRect(QRect(8, SeparatorTop + 1, width - 16, 1), QColor(255, 255, 255, 70));
    return picture;
}

QLabel* whiteLabel(QWidget* parent, const QRect& place, int pointSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    QFont font(u"Tahoma"_s);
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(u"color: white"_s);
    // Clipboard text is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

PopupWindow::PopupWindow(PopupServices services, PopupTimings timings)
    : QWidget(nullptr, BorderlessWindow::flagsFor(WindowKind::Notification)), m_services(services),
      m_frame(
          new BorderlessWindow(this, WindowKind::Notification, services.drag, services.desktop)),
      m_content(whiteLabel(this, {11, 8, 250, 53}, ContentPointSize, false)),
      m_count(whiteLabel(this, {8, 64, 253, 21}, CountPointSize, true))
{
    setWindowTitle(u"Veltrane popup"_s);
    setFixedSize(Size);
    m_frame->setBackground(popupBackground(devicePixelRatioF()));
    for (QWidget* area : std::initializer_list<QWidget*>{this, m_content, m_count})
        m_frame->addDraggableArea(area);
    // While it fades in or out the popup can be neither dragged nor dismissed.
    m_frame->setDragAllowed([this] { return m_opacity == Opaque; });
    connect(m_frame, &BorderlessWindow::dragPressed, this, &PopupWindow::onDragPressed);
    connect(m_frame, &BorderlessWindow::dragReleased, this, &PopupWindow::onDragReleased);

    m_fadeIn.setInterval(timings.fadeStep);
    m_fadeOut.setInterval(timings.fadeStep);
    m_display.setInterval(timings.display);
    m_fallback.setInterval(timings.fallback);
    m_fallback.setSingleShot(true);
    connect(&m_fadeIn, &QTimer::timeout, this, &PopupWindow::onFadeInStep);
    connect(&m_display, &QTimer::timeout, this, &PopupWindow::onDisplayOver);
    connect(&m_fadeOut, &QTimer::timeout, this, &PopupWindow::onFadeOutStep);
    connect(&m_fallback, &QTimer::timeout, this, &PopupWindow::onFallback);

    setOpacity(0);
    move(m_services.state.placement.popup);
}

PopupWindow::~PopupWindow() = default;

void PopupWindow::showPopup(const capture::PopupContent& content)
{
    const PopupLabels labels = popupLabels(content);
    if (labels.hasContent) {
        m_content->setWordWrap(labels.wordWrap);
        m_content->setText(labels.content);
        m_count->setText(labels.countLine);
        fitCountLine();
    }
    if (isVisible()) {
        m_fallback.start();
        return;
    }
    if (!labels.hasContent)
        return;
    setOpacity(0);
    move(keepInside(pos(), size(), m_services.desktop.workArea()));
    show();
    m_fadeIn.start();
    m_display.start();
    m_fallback.start();
}

// A count line too long for the popup's width, such as the length of a text of millions of
// characters in Russian, takes a smaller size of its font, down to the content's size.
void PopupWindow::fitCountLine()
{
    QFont font = m_count->font();
    font.setPointSize(CountPointSize);
    m_count->setFont(font);
    while (font.pointSize() > ContentPointSize && m_count->sizeHint().width() > m_count->width()) {
        font.setPointSize(font.pointSize() - 1);
        m_count->setFont(font);
    }
}

void PopupWindow::followClipboard(const capture::ClipboardSeen& seen)
{
    if (!seen.round)
        return;
    noticeClipboardChange();
    if (popsUpFor(seen, m_services.state.settings))
        showPopup(*seen.content);
}

void PopupWindow::noticeClipboardChange()
{
    m_display.stop();
    m_fadeOut.stop();
    if (m_opacity > 0) {
        m_display.start();
        setOpacity(Opaque);
    }
}

void PopupWindow::setOpacity(int opacity)
{
    m_opacity = opacity;
    setWindowOpacityWhereSupported(*this, m_services.desktop, opacity / 255.0);
}

void PopupWindow::onFadeInStep()
{
    setOpacity(std::min(Opaque, m_opacity + OpacityStep));
    if (m_opacity == Opaque)
        m_fadeIn.stop();
}

// The countdown waits while the popup is being dragged; the release starts it again.
void PopupWindow::onDisplayOver()
{
    if (m_dragging)
        return;
    m_display.stop();
    m_fadeOut.start();
}

void PopupWindow::onFadeOutStep()
{
    setOpacity(std::max(0, m_opacity - OpacityStep));
    if (m_opacity == 0)
        closePopup();
}

// Fades out a popup that the display time did not, unless it is being dragged.
void PopupWindow::onFallback()
{
    if (!m_dragging && isVisible() && !m_display.isActive())
        m_fadeOut.start();
}

void PopupWindow::onDragPressed()
{
    m_dragging = true;
    m_display.stop();
}

// A click dismisses the popup; after a drag it stays another display time at its new place.
void PopupWindow::onDragReleased(bool windowMoved)
{
    m_dragging = false;
    if (windowMoved) {
        m_display.start();
    } else {
        m_display.stop();
        m_fadeOut.start();
    }
}

void PopupWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool otherButton =
        event->button() == Qt::RightButton || event->button() == Qt::MiddleButton;
    if (!otherButton || m_opacity != Opaque) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_display.stop();
    m_fadeOut.start();
}

void PopupWindow::closePopup()
{
    for (QTimer* timer : {&m_fadeIn, &m_display, &m_fadeOut, &m_fallback})
        timer->stop();
    m_dragging = false;
    hide();
    m_content->clear();
    m_count->clear();
}

void PopupWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_services.state.placement.popup = pos();
}

} // namespace veltrane::ui::notify
