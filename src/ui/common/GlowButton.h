#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QStringList>

namespace veltrane::ui {

// The five colours of a glow button: its border and the gradients of its upper half (colour to
// colour-to) and of its lower, mirrored half.
struct GlowColourSet {
    QRgb border;
    QRgb colour;
    QRgb colourTo;
    QRgb mirrorColour;
    QRgb mirrorColourTo;

    friend bool operator==(const GlowColourSet&, const GlowColourSet&) = default;
};

// The two sets a window switches between: every button, and the one under the keyboard cursor.
inline constexpr GlowColourSet NormalColourSet{0xFF9BB9E0, 0xFFC8DBEE, 0xFFC9DDF6, 0xFF8DB1DE,
                                               0xFFC9DDF6};
inline constexpr GlowColourSet CursorColourSet{0xFF89DC92, 0xFFA5E4A5, 0xFF71EA95, 0xFF89DC92,
                                               0xFF71EA95};
// The fixed looks under the pointer, while pressed and while disabled.
inline constexpr GlowColourSet HotColourSet{0xFFDBCE99, 0xFFFFFDEB, 0xFFFFECAC, 0xFFFFDA59,
                                            0xFFFFECAC};
inline constexpr GlowColourSet PressedColourSet{0xFF7B6645, 0xFFF1AF76, 0xFFF39041, 0xFFF1720E,
                                                0xFFF39041};
inline constexpr GlowColourSet DisabledColourSet{0xFFC0C0C0, 0xFFF2F2F2, 0xFFF2F2F2, 0xFFC0C0C0,
                                                 0xFFF2F2F2};

// A push button with a bold caption and note lines under it, painted as a rounded glow gradient.
// A left click emits `clicked`; the right and middle buttons are reported by their own signals
// with the pointer's screen position. It takes no keyboard focus: the window handles the keys.
class GlowButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit GlowButton(QWidget* parent = nullptr);

    // Tahoma 8 pt bold for the caption, Tahoma 8 pt for the notes (or what the system puts in
    // Tahoma's place).
    static QFont captionFont();
    static QFont noteFont();

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QStringList noteLines() const { return m_noteLines; }
    void setNoteLines(const QStringList& lines);

    GlowColourSet colourSet() const { return m_colourSet; }
    void setColourSet(const GlowColourSet& colours);
    // The colours painted now: disabled, pressed and hot looks take precedence over the set.
    GlowColourSet shownColours() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void rightPressed(QPoint globalPosition);
    void rightReleased(QPoint globalPosition);
    void middleReleased(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_caption;
    QStringList m_noteLines;
    GlowColourSet m_colourSet = NormalColourSet;
};

} // namespace veltrane::ui
