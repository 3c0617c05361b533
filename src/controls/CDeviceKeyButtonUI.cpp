/*
 * A button for one device key. Painting runs through ImageButton's hooks. PaintStatusImage draws
 * the skin image or a drawn key cap. PaintOverStatus adds the light, the keyset mark and the
 * selection, in that order, and PaintText adds a shadow under the legend while lit. Light state
 * from SetLight is only stored; the caller repaints. A double click holds the key down and sends
 * "dbclick", and m_heldByDoubleClick makes the following release be swallowed so ImageButton sees
 * no click.
 */
#include "controls/CDeviceKeyButtonUI.h"

#include "controls/SkinImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace holta::controls {

namespace {
qreal CornerRadius(const QRectF& r) {
    // The radius is at most 5 and at most a fifth of either side. For example, 40×20 gives min(5,
    // 8, 4) = 4, so small keys keep their corners inside the rect.
    return std::min({5.0, r.width() / 5, r.height() / 5});
}
} // namespace

CDeviceKeyButtonUI::CDeviceKeyButtonUI(QWidget* parent) : ImageButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CDeviceKeyButtonUI::SetLightImage(const QString& image) {
    m_lightImage = image;
    update();
}

void CDeviceKeyButtonUI::SetKeysetImage(const QString& image) {
    m_keysetImage = image;
    update();
}

void CDeviceKeyButtonUI::SetLight(quint32 colour, int level, bool lit) {
    m_lightColour = colour;
    m_lightLevel = level;
    m_lit = lit;
}

QColor CDeviceKeyButtonUI::ColourFromLight(quint32 colour) {
    // The low byte is red, the next green, the third blue, and the top byte is ignored. For
    // example, 0x0000FF00 gives (0, 255, 0), and the default of 255 gives pure red.
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

void CDeviceKeyButtonUI::SetKeysetMarkShown(bool shown) {
    // The flag is stored inverted, so "shown" matches when hidden equals !shown; that case returns
    // without a repaint.
    if (m_keysetMarkHidden == !shown) {
        return;
    }
    m_keysetMarkHidden = !shown;
    update();
}

void CDeviceKeyButtonUI::SetSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

bool CDeviceKeyButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == QLatin1String("lightimage")) {
        SetLightImage(value);
    } else if (key == QLatin1String("keysetimage")) {
        SetKeysetImage(value);
    } else if (key == QLatin1String("gmnametextcolor")) {
        SetGmNameTextColor(value);
    } else {
        return ImageButton::SetAttribute(name, value);
    }
    return true;
}

void CDeviceKeyButtonUI::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double click inside the key counts; anything else is ignored so it can
    // propagate.
    if (event->button() != Qt::LeftButton || !isEnabled() || !rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_heldByDoubleClick = true;
    // setDown keeps the pressed look until the release clears it.
    setDown(true);
    SendNotify(QStringLiteral("dbclick"));
    update();
    event->accept();
}

void CDeviceKeyButtonUI::mouseReleaseEvent(QMouseEvent* event) {
    // The release is taken here only after a double click: it un-presses the key and returns
    // without calling ImageButton, so no extra click is emitted.
    if (m_heldByDoubleClick && event->button() == Qt::LeftButton) {
        m_heldByDoubleClick = false;
        setDown(false);
        update();
        event->accept();
        return;
    }
    ImageButton::mouseReleaseEvent(event);
}

void CDeviceKeyButtonUI::PaintStatusImage(QPainter& painter) {
    // A skin normal image wins; the drawn key cap is used only without one.
    if (!NormalImage().isEmpty()) {
        ImageButton::PaintStatusImage(painter);
        return;
    }
    // A key cap: darker skirt, lighter top face, lifted a little when hot.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = CornerRadius(outer);
    const QColor base = theme::Surface();
    const QColor shadow = theme::Deep();
    const QColor light = theme::Raised();
    const ButtonLook look = CurrentLook();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Mix(base, shadow, 0.55), 1));
    painter.setBrush(Mix(base, shadow, 0.25));
    painter.drawRoundedRect(outer, radius, radius);
    // The inset is at most 3 and at most an eighth of the smaller side. The top face is inset 0.6×
    // at the top and 1.4× at the bottom, leaving more skirt showing below.
    const qreal inset = std::min(3.0, std::min(outer.width(), outer.height()) / 8);
    const QRectF top = outer.adjusted(inset, inset * 0.6, -inset, -inset * 1.4);
    QLinearGradient face(top.topLeft(), top.bottomLeft());
    // Hot lightens by 0.16, pushed darkens toward shadow by 0.05, and otherwise the face lightens
    // by 0.06. The top stop is 0.04 stronger, so hot mixes 0.20 at the top and 0.16 at the bottom.
    const qreal lift = look == ButtonLook::Hot ? 0.16 : (look == ButtonLook::Pushed ? -0.05 : 0.06);
    face.setColorAt(0, Mix(base, lift >= 0 ? light : shadow, std::abs(lift) + 0.04));
    face.setColorAt(1, Mix(base, lift >= 0 ? light : shadow, std::abs(lift)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawRoundedRect(top, radius * 0.8, radius * 0.8);
    painter.restore();
}

void CDeviceKeyButtonUI::PaintOverStatus(QPainter& painter) {
    // The light is painted first, so the mark and the selection stay visible on top of it.
    if (m_lit) {
        PaintLight(painter);
    }
    if (!m_keysetMarkHidden) {
        PaintKeysetMark(painter);
    }
    if (m_selected) {
        PaintSelection(painter);
    }
}

void CDeviceKeyButtonUI::PaintText(QPainter& painter) {
    // The shadow copy goes one pixel lower, and the base call then draws the normal text over it.
    if (m_lit && !text().isEmpty()) {
        // A soft shadow keeps the legend readable on bright light colours.
        painter.save();
        painter.translate(0, 1);
        painter.setPen(QColor(0, 0, 0, 140));
        painter.setFont(font());
        painter.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignCenter, text());
        painter.restore();
    }
    ImageButton::PaintText(painter);
}

void CDeviceKeyButtonUI::PaintLight(QPainter& painter) const {
    const QColor colour = ColourFromLight(m_lightColour);
    // The level is clamped to 0 … 255 and scaled to an opacity, so 200 gives about 0.78.
    const qreal level = std::clamp(m_lightLevel, 0, 255) / 255.0;
    if (const QPixmap light = LoadSkinPixmap(ParseImageString(m_lightImage).file); !light.isNull()) {
        // The light image is a shape; the key's colour fills it at the key's level.
        QImage tinted(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        tinted.setDevicePixelRatio(devicePixelRatioF());
        tinted.fill(Qt::transparent);
        QPainter tint(&tinted);
        DrawImageString(tint, rect(), m_lightImage);
        // SourceIn keeps the fill only where the drawn image has alpha, swapping the image's
        // colours for the light colour while keeping its outline.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(rect(), colour);
        tint.end();
        painter.save();
        painter.setOpacity(level);
        painter.drawImage(rect(), tinted);
        painter.restore();
        return;
    }
    const QRectF outer = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = CornerRadius(outer);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a light image, a radial glow reaching 0.75 of the longer side is drawn instead. Its
    // alpha runs from 200 × level at the centre to 90 × level at the edge, with a 255 × level
    // outline; at full level that is 200, 90 and 255.
    QRadialGradient glow(outer.center(), std::max(outer.width(), outer.height()) * 0.75);
    glow.setColorAt(0, WithAlpha(colour, static_cast<int>(200 * level)));
    glow.setColorAt(1, WithAlpha(colour, static_cast<int>(90 * level)));
    painter.setBrush(glow);
    painter.setPen(QPen(WithAlpha(colour, static_cast<int>(255 * level)), 1.2));
    painter.drawRoundedRect(outer, radius, radius);
    painter.restore();
}

void CDeviceKeyButtonUI::PaintKeysetMark(QPainter& painter) const {
    // A keyset skin image that draws replaces the folded corner.
    if (DrawImageString(painter, rect(), m_keysetImage)) {
        return;
    }
    // A folded corner in the accent colour.
    const qreal side = std::clamp(std::min(width(), height()) * 0.3, 5.0, 10.0);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath corner;
    // A triangle in the top-right corner, with its outer tip rounded over 2px.
    corner.moveTo(r.right() - side, r.top());
    corner.lineTo(r.right() - 2, r.top());
    corner.quadTo(r.right(), r.top(), r.right(), r.top() + 2);
    corner.lineTo(r.right(), r.top() + side);
    corner.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::Accent());
    painter.drawPath(corner);
    painter.restore();
}

void CDeviceKeyButtonUI::PaintSelection(QPainter& painter) const {
    const QColor accent = theme::Accent();
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = CornerRadius(r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The selection is a translucent accent fill at alpha 50 under a 2px accent outline, inset
    // 1px.
    painter.setBrush(WithAlpha(accent, 50));
    painter.setPen(QPen(accent, 2));
    painter.drawRoundedRect(r, radius, radius);
    painter.restore();
}

} // namespace holta::controls
