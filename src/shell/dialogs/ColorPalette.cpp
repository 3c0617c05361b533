/*
 * Draws an HSV colour picker and turns mouse drags on it into colours. The upper area shows the
 * current hue at full strength, fades to white toward the left and to black toward the bottom, and
 * a pill-shaped hue strip sits below it. m_hue, m_saturation, m_value and m_color are the shared
 * state: SetColor fills them from RGB without signalling, while a press picks which area a drag
 * changes and each move goes through PickAt, which rebuilds m_color and emits ColorChanged. Both
 * areas are recomputed from the widget size on every call, so resizing needs no extra bookkeeping.
 */
#include "shell/dialogs/ColorPalette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace holta::shell {

namespace {
// Fixed pixel sizes; the field takes whatever height is left above the strip, the gap and both
// insets.
constexpr int kHueHeight = 18;
constexpr int kGap = 12;
constexpr int kInset = 10; // room for the markers beyond the colour areas
constexpr qreal kRadius = 8.0;
} // namespace

CColorPaletteUI::CColorPaletteUI(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 160);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus); // takes the first focus, so no edit opens with a cursor
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QRect CColorPaletteUI::FieldRect() const {
    // At 320x320 this is x 10, y 10, 300 wide and 320-18-12-20 = 270 high; std::max keeps both
    // sides at least 1.
    return QRect(kInset, kInset, std::max(1, width() - 2 * kInset), std::max(1, height() - kHueHeight - kGap - 2 * kInset));
}

QRect CColorPaletteUI::HueRect() const {
    // The strip hugs the bottom inset: at a height of 320 it spans y 292 to 310, leaving 10 pixels
    // below it.
    return QRect(kInset, height() - kHueHeight - kInset, std::max(1, width() - 2 * kInset), kHueHeight);
}

void CColorPaletteUI::SetColor(QRgb color) {
    // Any alpha is dropped, because qRgb always sets it to 255, so m_color is opaque.
    m_color = qRgb(qRed(color), qGreen(color), qBlue(color));
    const QColor c = QColor::fromRgb(m_color);
    float h = 0;
    float s = 0;
    float v = 0;
    c.getHsvF(&h, &s, &v);
    if (h >= 0) { // achromatic colours report -1; keep the hue shown
        m_hue = h;
    }
    m_saturation = s;
    m_value = v;
    // No ColorChanged here, so the dialog can push a colour in without it coming back as a pick.
    update();
}

void CColorPaletteUI::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF field = FieldRect();
    QPainterPath clip;
    clip.addRoundedRect(field, kRadius, kRadius);
    // The rounded clip gives the three fills their corners; restoring it lets the markers reach
    // into the inset.
    p.save();
    p.setClipPath(clip);
    // Pure hue, then white over the left and black over the bottom, so x runs with saturation and
    // y with 1 - value, as PickAt reads them.
    p.fillRect(field, QColor::fromHsvF(m_hue, 1.0f, 1.0f));
    QLinearGradient white(field.topLeft(), field.topRight());
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(field, white);
    QLinearGradient black(field.topLeft(), field.bottomLeft());
    black.setColorAt(0, QColor(0, 0, 0, 0));
    black.setColorAt(1, Qt::black);
    p.fillRect(field, black);
    p.restore();

    const QRectF hue = HueRect();
    QLinearGradient hues(hue.topLeft(), hue.topRight());
    // Seven stops for six hue steps; i % 6 makes the last stop red again, so the strip ends on the
    // colour it starts with.
    for (int i = 0; i <= 6; ++i) {
        hues.setColorAt(i / 6.0, QColor::fromHsvF(static_cast<float>(i % 6) / 6.0f, 1.0f, 1.0f));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    // A corner radius of half the height rounds both ends fully.
    p.drawRoundedRect(hue, kHueHeight / 2.0, kHueHeight / 2.0);

    // Markers: a ring on the field, a knob on the strip.
    const QPointF fieldMark(field.left() + m_saturation * field.width(), field.top() + (1.0 - m_value) * field.height());
    // The ring is filled with the chosen colour and drawn with a white rim inside a faint dark
    // ring, so it stays visible on both light and dark parts of the field. For example, saturation
    // 0.5 and value 0.25 on the 300x270 field put it at (160, 212.5).
    p.setBrush(QColor::fromRgb(m_color));
    p.setPen(QPen(Qt::white, 2.5));
    p.drawEllipse(fieldMark, 8, 8);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(fieldMark, 9.5, 9.5);

    const QPointF hueMark(hue.left() + m_hue * hue.width(), hue.center().y());
    p.setBrush(QColor::fromHsvF(m_hue, 1.0f, 1.0f));
    p.setPen(QPen(Qt::white, 2.5));
    p.drawEllipse(hueMark, kHueHeight / 2.0 + 1, kHueHeight / 2.0 + 1);
}

void CColorPaletteUI::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // The strip's hit zone is widened by the side and bottom insets and half the gap above it; any
    // other press, including one in the margins around the field, drags the field.
    m_drag = HueRect().adjusted(-kInset, -kGap / 2, kInset, kInset).contains(at) ? Drag::Hue : Drag::Field;
    // Picking on the press means a click without movement already chooses a colour.
    PickAt(at);
}

void CColorPaletteUI::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag != Drag::None) {
        PickAt(event->position().toPoint());
    }
}

// Any button's release ends the drag, not only the left one.
void CColorPaletteUI::mouseReleaseEvent(QMouseEvent*) { m_drag = Drag::None; }

void CColorPaletteUI::PickAt(const QPoint& position) {
    if (m_drag == Drag::Hue) {
        const QRect hue = HueRect();
        // For example, x 160 on a strip that starts at 10 and is 300 wide gives a hue of 0.5;
        // points beyond either end clamp.
        m_hue = std::clamp(static_cast<float>(position.x() - hue.left()) / static_cast<float>(std::max(1, hue.width())),
                           0.0f, 1.0f);
        if (m_hue >= 1.0f) {
            m_hue = 0.0f; // the strip ends where it starts: red
        }
    } else {
        const QRect field = FieldRect();
        m_saturation = std::clamp(
            static_cast<float>(position.x() - field.left()) / static_cast<float>(std::max(1, field.width())), 0.0f, 1.0f);
        // y is inverted: the top edge gives value 1 and the bottom edge (y 280 at 320 high) gives
        // 0.
        m_value = 1.0f - std::clamp(static_cast<float>(position.y() - field.top()) /
                                        static_cast<float>(std::max(1, field.height())),
                                    0.0f, 1.0f);
    }
    // Repaint first, then report the new opaque colour to listeners.
    m_color = QColor::fromHsvF(m_hue, m_saturation, m_value).rgb();
    update();
    emit ColorChanged(m_color);
}

} // namespace holta::shell
