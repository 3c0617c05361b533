/*
 * Draws the vector pictures used in place of skin images: a glyph for each device kind, the
 * synchronised-lighting badge and the power panel's pictures. Each public function saves the
 * painter, draws with antialiasing and then restores it, so pens, brushes and fonts set by the
 * private helpers do not reach the caller. Helpers work in the rectangle they are given and size
 * every part as a fraction of it. PowerPictureFor turns a skin attribute such as
 * "file='power/powering.png'" into a PowerPicture, which PaintPowerPicture then draws.
 */
#include "editors/devicelist/DeviceGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <utility>

namespace holta::editors {

namespace {
QPen LinePen(const QColor& colour, qreal width = 1.6, Qt::PenStyle style = Qt::SolidLine) {
    // Round caps and joins soften line ends and corners; a width of 1.6 is the glyph default.
    return {colour, width, style, Qt::RoundCap, Qt::RoundJoin};
}

QColor Faded(QColor colour, qreal alpha) {
    // Works on the copy taken by value, so the caller's colour keeps its own alpha.
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

void PaintKeyboard(QPainter& p, const QRectF& r) {
    // The body takes the middle 60% of the height, and its two key rows sit at 35% and 65% of the
    // body. A 24-pixel box gives a 14.4-pixel body with rows about 5 and 9.4 pixels below its top.
    const QRectF body(r.left(), r.center().y() - r.height() * 0.3, r.width(), r.height() * 0.6);
    p.drawRoundedRect(body, 3, 3);
    for (int row = 0; row < 2; ++row) {
        const qreal y = body.top() + body.height() * (0.35 + 0.3 * row);
        p.drawLine(QPointF(body.left() + 4, y), QPointF(body.right() - 4, y));
    }
}

void PaintMouse(QPainter& p, const QRectF& r) {
    const QRectF body(r.center().x() - r.width() * 0.28, r.top(), r.width() * 0.56, r.height());
    // A corner radius of half the width rounds both ends; the short centre line runs from 3 to 9
    // pixels below the top.
    p.drawRoundedRect(body, body.width() / 2, body.width() / 2);
    p.drawLine(QPointF(body.center().x(), body.top() + 3), QPointF(body.center().x(), body.top() + 9));
}

void PaintPad(QPainter& p, const QRectF& r, bool soft) {
    // The pad fills the middle half of the height; a soft pad uses a radius of half that height,
    // which gives a pill shape.
    const QRectF pad = r.adjusted(0, r.height() * 0.25, 0, -r.height() * 0.25);
    p.drawRoundedRect(pad, soft ? pad.height() / 2 : 3, soft ? pad.height() / 2 : 3);
    if (!soft) {
        // A hard pad shows its rigid edge as an inner frame.
        p.drawRoundedRect(pad.adjusted(3, 3, -3, -3), 1.5, 1.5);
    }
}

void PaintHeadset(QPainter& p, const QRectF& r) {
    QPainterPath band;
    band.moveTo(r.left() + 3, r.center().y() + 4);
    // The band's control points sit 2 pixels above the box, so the curve peaks near its top edge.
    // The two 6-pixel-wide cups fill the lower half at each side.
    band.cubicTo(r.left() + 3, r.top() - 2, r.right() - 3, r.top() - 2, r.right() - 3, r.center().y() + 4);
    p.drawPath(band);
    p.drawRoundedRect(QRectF(r.left(), r.center().y(), 6, r.height() / 2), 2, 2);
    p.drawRoundedRect(QRectF(r.right() - 6, r.center().y(), 6, r.height() / 2), 2, 2);
}

void PaintHub(QPainter& p, const QRectF& r) {
    // Three lines fan out from a dot 4 pixels above the bottom, each ending in a 4-by-4 square
    // centred on its end point.
    const QPointF hub(r.center().x(), r.bottom() - 4);
    p.drawEllipse(hub, 2.5, 2.5);
    const std::array<QPointF, 3> ends{QPointF(r.left() + 2, r.top() + 6),
                                      QPointF(r.center().x(), r.top() + 2),
                                      QPointF(r.right() - 2, r.top() + 6)};
    for (const QPointF& end : ends) {
        p.drawLine(hub, end);
        p.drawRect(QRectF(end.x() - 2, end.y() - 2, 4, 4));
    }
}

void PaintUnknown(QPainter& p, const QRectF& r) {
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
    QFont f = p.font();
    // The question mark's pixel size is 55% of the height, truncated: a 24-pixel box gives 13.
    f.setPixelSize(static_cast<int>(r.height() * 0.55));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

// A battery outline; returns the inside, for the caller to fill.
QRectF PaintBatteryOutline(QPainter& p, const QRectF& r, const QColor& colour) {
    // The cap takes 8% of the width plus a one-pixel gap, so a 20-pixel box leaves a body 17.4
    // wide. The returned inside is inset 2.5 pixels so a fill clears the 1.4-pixel outline.
    const qreal capW = r.width() * 0.08;
    const QRectF body(r.left(), r.top() + r.height() * 0.2, r.width() - capW - 1, r.height() * 0.6);
    p.setPen(LinePen(colour, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(
        QRectF(body.right() + 1, body.center().y() - body.height() * 0.2, capW, body.height() * 0.4), 1, 1);
    return body.adjusted(2.5, 2.5, -2.5, -2.5);
}

void PaintBolt(QPainter& p, const QRectF& r, const QColor& colour) {
    // A closed six-point outline with each corner set as a fraction of the box, filled without a
    // pen.
    QPainterPath bolt;
    bolt.moveTo(r.left() + r.width() * 0.58, r.top());
    bolt.lineTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.56);
    bolt.lineTo(r.left() + r.width() * 0.48, r.top() + r.height() * 0.56);
    bolt.lineTo(r.left() + r.width() * 0.40, r.bottom());
    bolt.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.42);
    bolt.lineTo(r.left() + r.width() * 0.52, r.top() + r.height() * 0.42);
    bolt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(bolt);
}

// Three arcs spreading upwards from a dot at the bottom centre.
void PaintWaves(QPainter& p, const QRectF& r, const QColor& colour) {
    const QPointF origin(r.center().x(), r.bottom() - r.height() * 0.12);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(origin, 1.6, 1.6);
    p.setPen(LinePen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    // Arc radii are 26%, 52% and 78% of the height. Qt angles are in sixteenths of a degree, so
    // each arc starts at 45 degrees and spans 90, covering the upper quarter around the origin.
    const qreal step = r.height() * 0.26;
    for (int i = 1; i <= 3; ++i) {
        const qreal radius = step * i;
        p.drawArc(QRectF(origin.x() - radius, origin.y() - radius, radius * 2, radius * 2), 45 * 16, 90 * 16);
    }
}

void PaintPlug(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(LinePen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    const qreal cx = r.center().x();
    // The head sits between 28% and 62% of the height, with two prongs above it at 12% of the
    // width either side of centre and one cord below.
    const QRectF head(cx - r.width() * 0.26, r.top() + r.height() * 0.28, r.width() * 0.52,
                      r.height() * 0.34);
    p.drawRoundedRect(head, 2, 2);
    p.drawLine(QPointF(cx - r.width() * 0.12, r.top() + 1), QPointF(cx - r.width() * 0.12, head.top()));
    p.drawLine(QPointF(cx + r.width() * 0.12, r.top() + 1), QPointF(cx + r.width() * 0.12, head.top()));
    p.drawLine(QPointF(cx, head.bottom()), QPointF(cx, r.bottom() - 1));
}

void PaintPhone(QPainter& p, const QRectF& r, PowerPicture picture, const QColor& colour) {
    // The body's width comes from the height (52% of it), so the phone stays upright even in a
    // wide box.
    const QRectF body(r.center().x() - r.height() * 0.26, r.top() + 1, r.height() * 0.52, r.height() - 2);
    p.setPen(LinePen(colour, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 3, 3);
    const QRectF screen = body.adjusted(2.5, 4, -2.5, -4);
    switch (picture) {
    case PowerPicture::PhoneIphone:
        // A notch at the top.
        p.drawLine(QPointF(body.center().x() - 2.5, body.top() + 2.2),
                   QPointF(body.center().x() + 2.5, body.top() + 2.2));
        break;
    case PowerPicture::PhoneSamsung:
        // A punch-hole camera.
        p.drawEllipse(QPointF(body.center().x(), body.top() + 2.4), 0.9, 0.9);
        break;
    case PowerPicture::PhoneOther:
        p.drawLine(QPointF(body.center().x() - 2, body.bottom() - 2),
                   QPointF(body.center().x() + 2, body.bottom() - 2));
        break;
    default:
        // No phone on the pad: the outline crossed out, dimmed.
        p.setPen(LinePen(colour, 1.4, Qt::DotLine));
        p.drawLine(body.topLeft() + QPointF(-2, 2), body.bottomRight() + QPointF(2, -2));
        return;
    }
    // Only the three phone kinds reach this screen fill, drawn at alpha 0.25.
    p.setPen(Qt::NoPen);
    p.setBrush(Faded(colour, 0.25));
    p.drawRect(screen);
}
} // namespace

void PaintDeviceGlyph(QPainter& painter, const QRectF& box, DeviceGlyph glyph, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(LinePen(colour));
    painter.setBrush(Qt::NoBrush);
    // The glyph is drawn 6 pixels in from each side: the select option's 36-pixel box leaves a
    // 24-pixel square.
    const QRectF r = box.adjusted(6, 6, -6, -6);
    switch (glyph) {
    case DeviceGlyph::Keyboard:
        PaintKeyboard(painter, r);
        break;
    case DeviceGlyph::Mouse:
        PaintMouse(painter, r);
        break;
    case DeviceGlyph::HardMousePad:
        PaintPad(painter, r, false);
        break;
    case DeviceGlyph::SoftMousePad:
        PaintPad(painter, r, true);
        break;
    case DeviceGlyph::Headset:
        PaintHeadset(painter, r);
        break;
    case DeviceGlyph::Hub:
        PaintHub(painter, r);
        break;
    case DeviceGlyph::Unknown:
        PaintUnknown(painter, r);
        break;
    }
    painter.restore();
}

void PaintSyncBadge(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The 13-pixel badge fills the bottom-right corner of the box. Its two 140-degree arcs start
    // at 20 and 200 degrees, leaving a 40-degree gap on each side.
    const QRectF badge(box.right() - 13, box.bottom() - 13, 13, 13);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(badge);
    painter.setPen(LinePen(QColor(0x0b, 0x0d, 0x10), 1.3));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = badge.adjusted(3.2, 3.2, -3.2, -3.2);
    painter.drawArc(ring, 20 * 16, 140 * 16);
    painter.drawArc(ring, 200 * 16, 140 * 16);
    painter.restore();
}

PowerPicture PowerPictureFor(const QString& attribute) {
    // Entries are checked in table order, the file name must appear between single quotes, and the
    // first match wins. WirelessLogo has no file here, so it is reached only by setting the
    // drawing directly.
    static const std::array<std::pair<const char*, PowerPicture>, 8> kFiles{{
        {"power/wuxian_powering.png", PowerPicture::WirelessCharging},
        {"power/powering.png", PowerPicture::Charging},
        {"power/powered.png", PowerPicture::Powered},
        {"power/power.png", PowerPicture::OnBattery},
        {"power/Phone_type_iphone.png", PowerPicture::PhoneIphone},
        {"power/Phone_type_samsung.png", PowerPicture::PhoneSamsung},
        {"power/Phone_type_other.png", PowerPicture::PhoneOther},
        {"power/Phone_type_no_device.png", PowerPicture::PhoneNone},
    }};
    for (const auto& [file, picture] : kFiles) {
        if (attribute.contains(QLatin1Char('\'') + QLatin1String(file) + QLatin1Char('\''))) {
            return picture;
        }
    }
    // No match, an empty attribute included, gives None, which PaintPowerPicture draws as nothing.
    return PowerPicture::None;
}

void PaintPowerPicture(QPainter& painter, const QRectF& box, PowerPicture picture, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case PowerPicture::None:
        break;
    case PowerPicture::Powered:
        PaintPlug(painter, box, colour);
        break;
    case PowerPicture::Charging:
        // The bolt is narrowed by 15% of the width on each side.
        PaintBolt(painter, box.adjusted(box.width() * 0.15, 0, -box.width() * 0.15, 0), colour);
        break;
    case PowerPicture::WirelessCharging: {
        // The bolt takes the left 55% of the box. The waves start one pixel left of centre in a
        // box half as wide and three quarters as tall, so the two overlap slightly.
        const QRectF left(box.left(), box.top(), box.width() * 0.55, box.height());
        PaintBolt(painter, left.adjusted(1, 1, -1, -1), colour);
        PaintWaves(painter, QRectF(box.center().x() - 1, box.top(), box.width() * 0.5, box.height() * 0.75),
                   colour);
        break;
    }
    case PowerPicture::OnBattery: {
        // The outline uses the middle 70% of the height, and half of its inside is filled.
        const QRectF inner = PaintBatteryOutline(
            painter, box.adjusted(0, box.height() * 0.15, 0, -box.height() * 0.15), colour);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(QRectF(inner.left(), inner.top(), inner.width() * 0.5, inner.height()));
        break;
    }
    case PowerPicture::WirelessLogo:
        PaintWaves(painter, box, colour);
        break;
    case PowerPicture::PhoneIphone:
    case PowerPicture::PhoneSamsung:
    case PowerPicture::PhoneOther:
    case PowerPicture::PhoneNone:
        PaintPhone(painter, box, picture, colour);
        break;
    }
    painter.restore();
}

} // namespace holta::editors
