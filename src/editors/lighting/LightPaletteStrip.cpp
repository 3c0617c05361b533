/*
 * Draws a strip where hue runs from left to right and saturation falls from top to bottom, with
 * value at full. A left-button drag picks a colour and repaints on each move, but ColorChanged is
 * emitted only on release. SetColor moves the marker without emitting. Painting and hit-testing
 * use the same inset field, so the marker and the picked point agree.
 */
#include "editors/lighting/LightPaletteStrip.h"

#include "controls/PaintHelpers.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace holta::editors {

namespace {

constexpr qreal kInset = 1.5;
constexpr qreal kRadius = 6.0;
// Six segments give seven stops from 0 to 1; the last stop is clamped just below 1, so both ends
// are red.
constexpr int kHueStops = 6;

} // namespace

LightPaletteStrip::LightPaletteStrip(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void LightPaletteStrip::SetColor(QRgb color) {
    // Drops any alpha in the argument, so the colour is always opaque.
    m_color = color | 0xFF000000u;
    update();
}

QRectF LightPaletteStrip::Field() const {
    return QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
}

QRgb LightPaletteStrip::ColorAt(const QPoint& position) const {
    const QRectF field = Field();
    // Dividing by at least 1 guards against a zero-width field, and the clamp pins drags outside
    // the strip to its edges. For example, x 50 in a field starting at 1.5 with width 100 gives
    // 0.485.
    const qreal x = std::clamp((position.x() - field.left()) / std::max<qreal>(field.width(), 1.0), 0.0, 1.0);
    const qreal y = std::clamp((position.y() - field.top()) / std::max<qreal>(field.height(), 1.0), 0.0, 1.0);
    // The last hue equals the first, so the right edge is red again.
    const qreal hue = std::min(x, 0.9999);
    return QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(1.0 - y), 1.0f).rgb();
}

QPointF LightPaletteStrip::MarkerPosition() const {
    const QRectF field = Field();
    const QColor colour = QColor::fromRgb(m_color);
    // hsvHueF returns -1 for achromatic colours, so they sit at the left edge; saturation 0 puts
    // them at the bottom.
    const qreal hue = std::max<qreal>(colour.hsvHueF(), 0.0);
    const qreal saturation = colour.hsvSaturationF();
    return {field.left() + hue * field.width(), field.top() + (1.0 - saturation) * field.height()};
}

void LightPaletteStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF field = Field();
    QPainterPath shape;
    shape.addRoundedRect(field, kRadius, kRadius);
    painter.setClipPath(shape);

    QLinearGradient hues(field.topLeft(), field.topRight());
    for (int i = 0; i <= kHueStops; ++i) {
        const qreal at = static_cast<qreal>(i) / kHueStops;
        hues.setColorAt(at, QColor::fromHsvF(static_cast<float>(std::min(at, 0.9999)), 1.0f, 1.0f));
    }
    painter.fillRect(field, hues);
    // White fading in toward the bottom matches the 1 - y saturation in ColorAt.
    QLinearGradient fade(field.topLeft(), field.bottomLeft());
    fade.setColorAt(0.0, QColor(255, 255, 255, 0));
    fade.setColorAt(1.0, QColor(255, 255, 255, 255));
    painter.fillRect(field, fade);
    painter.setClipping(false);

    painter.setPen(QPen(controls::theme::Border(), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    if (isEnabled()) {
        const QPointF marker = MarkerPosition();
        painter.setPen(QPen(controls::theme::Deep(), 3.0));
        painter.drawEllipse(marker, 6.0, 6.0);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor::fromRgb(m_color));
        painter.drawEllipse(marker, 6.0, 6.0);
    } else {
        // When disabled, no marker is drawn and a translucent window-coloured wash dims the strip.
        painter.fillRect(rect(), controls::WithAlpha(controls::theme::Window(), 150));
    }
}

void LightPaletteStrip::Pick(const QPoint& position) {
    m_color = ColorAt(position);
    update();
}

void LightPaletteStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    Pick(event->position().toPoint());
}

void LightPaletteStrip::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        Pick(event->position().toPoint());
    }
}

void LightPaletteStrip::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no left press before it, or from another button, goes to the base class and
    // emits nothing.
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    Pick(event->position().toPoint());
    emit ColorChanged(m_color);
}

} // namespace holta::editors
