/*
 * Supplies the fixed dark-theme colours and the painted fallbacks drawn when skin images are
 * absent. The theme functions return constant colours, and StyleSheet writes their names into a
 * sheet's first eight placeholders. WithAlpha and Mix are the colour helpers that PaintButtonFace
 * and PaintMissingPicture build on. Both drawing functions save and restore the painter, so the
 * caller's pen, brush and render hints survive the call.
 */
#include "controls/PaintHelpers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace holta::controls {

namespace theme {
QColor Window() {
    return {0x14, 0x16, 0x1b};
}
QColor Surface() {
    return {0x23, 0x27, 0x31};
}
QColor Raised() {
    return {0x2e, 0x34, 0x40};
}
QColor Border() {
    return {0x3a, 0x41, 0x4f};
}
QColor Deep() {
    return {0x0b, 0x0d, 0x10};
}
QColor Text() {
    return {0xe8, 0xea, 0xed};
}
QColor MutedText() {
    return {0x8b, 0x94, 0x9e};
}
QColor Accent() {
    return {0x00, 0xb2, 0xff};
}

// QColor::name() gives the "#rrggbb" form, so the sheet receives opaque colours with no alpha.
QString StyleSheet(const QString& sheet) {
    return sheet.arg(Window().name(), Surface().name(), Raised().name(), Border().name(), Deep().name(),
                     Text().name(), MutedText().name(), Accent().name());
}
} // namespace theme

// An out-of-range alpha is clamped rather than passed on, so 300 becomes 255 and -5 becomes 0.
QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

// Each channel, alpha included, moves linearly from a towards b; for example a red of 0.2 mixed
// with 0.6 at amount 0.25 gives 0.2 + 0.4 * 0.25 = 0.3.
QColor Mix(const QColor& a, const QColor& b, qreal amount) {
    const qreal t = std::clamp(amount, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void PaintButtonFace(QPainter& painter, const QRectF& rect, ButtonLook look) {
    const QColor base = theme::Surface();
    const QColor light = theme::Raised();
    const QColor highlight = theme::Accent();
    QColor face = base;
    switch (look) {
    case ButtonLook::Hot:
        face = light;
        break;
    case ButtonLook::Pushed:
        face = Mix(base, highlight, 0.30);
        break;
    case ButtonLook::Disabled:
        face = Mix(base, theme::Window(), 0.5);
        break;
    case ButtonLook::Normal:
        break;
    }
    // The radius is at most 4 and at most a quarter of either side, so corners never meet; a 12x10
    // rect gives min(4, 3, 2.5) = 2.5.
    const qreal radius = std::min({4.0, rect.width() / 4, rect.height() / 4});
    // The half-pixel inset puts the 1-pixel pen on pixel centres, which keeps the outline crisp
    // and inside rect.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    // The top of the face is 4% lighter, towards white, and it fades to the plain face colour at
    // the bottom.
    gradient.setColorAt(0, Mix(face, QColor(Qt::white), 0.04));
    gradient.setColorAt(1, face);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(gradient);
    // Only the Hot look gets an accent-coloured border, at alpha 160; every other look uses the
    // theme border.
    painter.setPen(QPen(look == ButtonLook::Hot ? WithAlpha(highlight, 160) : theme::Border(), 1));
    painter.drawRoundedRect(r, radius, radius);
    painter.restore();
}

void PaintMissingPicture(QPainter& painter, const QRectF& rect) {
    // Rects under 4 pixels on either side get nothing drawn at all.
    if (rect.width() < 4 || rect.height() < 4) {
        return;
    }
    const QColor ink = WithAlpha(theme::MutedText(), 110);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1, Qt::DashLine));
    painter.setBrush(WithAlpha(theme::Deep(), 90));
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The glyph side is 40% of the shorter side and is drawn only from 8 up, so only when the
    // shorter side is at least 20; a 50x30 rect gives a 12x9 glyph.
    const qreal side = std::min(rect.width(), rect.height()) * 0.4;
    if (side >= 8) {
        const QRectF glyph(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side * 0.75);
        // The outline runs from the bottom-left up to a peak, down into a dip, up to a lower
        // second peak and back to the bottom-right; closing it fills the area underneath.
        QPainterPath hills;
        hills.moveTo(glyph.bottomLeft());
        hills.lineTo(glyph.left() + glyph.width() * 0.35, glyph.top() + glyph.height() * 0.4);
        hills.lineTo(glyph.left() + glyph.width() * 0.6, glyph.top() + glyph.height() * 0.7);
        hills.lineTo(glyph.left() + glyph.width() * 0.75, glyph.top() + glyph.height() * 0.55);
        hills.lineTo(glyph.bottomRight());
        hills.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPath(hills);
        // The sun dot sits above the second peak, at 75% across and 18% down, with a radius of 8%
        // of the side.
        painter.drawEllipse(QPointF(glyph.left() + glyph.width() * 0.75, glyph.top() + glyph.height() * 0.18),
                            side * 0.08, side * 0.08);
    }
    painter.restore();
}

} // namespace holta::controls
