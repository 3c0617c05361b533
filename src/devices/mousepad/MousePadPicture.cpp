#include "devices/mousepad/MousePadPicture.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/PaintHelpers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace holta::devices {

namespace {

using controls::CDeviceKeyButtonUI;
namespace theme = controls::theme;

enum class Side { Top, Right, Bottom, Left };

// Where each LED sits: its side and its slot on that side, counted clockwise.
struct ZonePlace {
    Side side;
    int slot;
    int slotCount;
};

// Clockwise from the middle of the far edge: 0 in the middle of the top, 1-2
// to its right, 3-5 down the right, 6-9 along the bottom, 10-12 up the left,
// 13-14 back along the top.
constexpr std::array<ZonePlace, kPadLedCount> kZonePlaces{{
    {Side::Top, 2, 5},
    {Side::Top, 3, 5},
    {Side::Top, 4, 5},
    {Side::Right, 0, 3},
    {Side::Right, 1, 3},
    {Side::Right, 2, 3},
    {Side::Bottom, 0, 4},
    {Side::Bottom, 1, 4},
    {Side::Bottom, 2, 4},
    {Side::Bottom, 3, 4},
    {Side::Left, 0, 3},
    {Side::Left, 1, 3},
    {Side::Left, 2, 3},
    {Side::Top, 0, 5},
    {Side::Top, 1, 5},
}};

// Pad proportions (a large desk pad) and its parts, in shares of its height.
constexpr qreal kAspect = 2.25;
constexpr qreal kCornerShare = 0.075;
constexpr qreal kStripShare = 0.028; // thickness of the lit edge
constexpr qreal kStripInsetShare = 0.018;
constexpr qreal kZoneGapShare = 0.022; // dark gap between two zones
constexpr qreal kMargin = 18.0;        // pixels round the pad for its glow and shadow

QRect SnapToPixels(const QRectF& r) {
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    const int right = static_cast<int>(std::lround(r.right()));
    const int bottom = static_cast<int>(std::lround(r.bottom()));
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

// The zone's rectangle on the edge strip of `pad`.
QRectF ZoneRect(const QRectF& pad, const ZonePlace& place) {
    const qreal h = pad.height();
    const qreal corner = kCornerShare * h;
    const qreal strip = std::max(4.0, kStripShare * h);
    const qreal inset = kStripInsetShare * h;
    const qreal gap = std::max(3.0, kZoneGapShare * h);
    const bool horizontal = place.side == Side::Top || place.side == Side::Bottom;
    const qreal start = (horizontal ? pad.left() : pad.top()) + corner;
    const qreal length = (horizontal ? pad.width() : pad.height()) - 2 * corner;
    const qreal each = length / place.slotCount;
    // Top and left run with the clockwise order reversed on bottom and left.
    const bool reversed = place.side == Side::Bottom || place.side == Side::Left;
    const int slot = reversed ? place.slotCount - 1 - place.slot : place.slot;
    const qreal from = start + slot * each + gap / 2;
    const qreal span = each - gap;
    switch (place.side) {
    case Side::Top:
        return {from, pad.top() + inset, span, strip};
    case Side::Bottom:
        return {from, pad.bottom() - inset - strip, span, strip};
    case Side::Right:
        return {pad.right() - inset - strip, from, strip, span};
    case Side::Left:
        return {pad.left() + inset, from, strip, span};
    }
    return {};
}

} // namespace

MousePadPicture::MousePadPicture(QWidget* parent) : QWidget(parent), m_panel(new QWidget(this)) {
    m_panel->setObjectName(QStringLiteral("SelectPanel"));
    for (int led = 0; led < kPadLedCount; ++led) {
        auto* zone = new CDeviceKeyButtonUI(m_panel);
        zone->setObjectName(QStringLiteral("light_%1").arg(led));
        m_zones[static_cast<std::size_t>(led)] = zone;
    }
    PlaceZones();
}

CDeviceKeyButtonUI* MousePadPicture::ZoneButton(int led) const {
    return led >= 0 && led < kPadLedCount ? m_zones[static_cast<std::size_t>(led)] : nullptr;
}

void MousePadPicture::SetLedColours(std::span<const quint32, kPadLedCount> colours) {
    for (std::size_t led = 0; led < colours.size(); ++led) {
        const quint32 rgb = colours[led] & 0x00FFFFFFu;
        const int level = static_cast<int>(colours[led] >> 24);
        m_zones[led]->SetLight(rgb, level, rgb != 0 && level != 0);
    }
    // The zones do not repaint on SetLight; one repaint covers the frame and
    // the light they spread on the cloth.
    update();
}

QSize MousePadPicture::sizeHint() const {
    return {900, 420};
}

QSize MousePadPicture::minimumSizeHint() const {
    return {300, 150};
}

void MousePadPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceZones();
}

void MousePadPicture::PlaceZones() {
    m_panel->setGeometry(rect());
    const qreal room = std::max(0.0, width() - 2 * kMargin);
    const qreal roomHeight = std::max(0.0, height() - 2 * kMargin);
    const qreal h = std::min(roomHeight, room / kAspect);
    const qreal w = h * kAspect;
    m_pad = QRectF((width() - w) / 2, (height() - h) / 2, w, h);
    for (std::size_t led = 0; led < m_zones.size(); ++led) {
        m_zones[led]->setGeometry(SnapToPixels(ZoneRect(m_pad, kZonePlaces[led])));
    }
}

void MousePadPicture::PaintGlow(QPainter& painter) const {
    const qreal reach = 0.12 * m_pad.height();
    for (const CDeviceKeyButtonUI* zone : m_zones) {
        if (!zone->IsLit()) {
            continue;
        }
        const QColor colour = CDeviceKeyButtonUI::ColourFromLight(zone->LightColour());
        const qreal level = std::clamp(zone->LightLevel(), 0, 255) / 255.0;
        const QRectF r = QRectF(zone->geometry());
        // An elliptical halo, long along the edge, reaching into the cloth.
        const bool horizontal = r.width() >= r.height();
        const qreal along = (horizontal ? r.width() : r.height()) * 0.75;
        painter.save();
        painter.translate(r.center());
        painter.scale(horizontal ? along : reach, horizontal ? reach : along);
        QRadialGradient halo(QPointF(0, 0), 1.0);
        halo.setColorAt(0.0, controls::WithAlpha(colour, static_cast<int>(130 * level)));
        halo.setColorAt(0.5, controls::WithAlpha(colour, static_cast<int>(40 * level)));
        halo.setColorAt(1.0, controls::WithAlpha(colour, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        painter.restore();
    }
}

void MousePadPicture::paintEvent(QPaintEvent* /*event*/) {
    if (m_pad.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal h = m_pad.height();
    const qreal radius = kCornerShare * h;

    // Soft shadow under the pad.
    for (int i = 4; i >= 1; --i) {
        const qreal spread = 2.5 * i;
        painter.setPen(Qt::NoPen);
        painter.setBrush(controls::WithAlpha(theme::Deep(), 34));
        painter.drawRoundedRect(m_pad.adjusted(-spread, -spread + 3, spread, spread + 3), radius + spread,
                                radius + spread);
    }

    // The rubber rim, then the cloth inside it.
    QLinearGradient rim(m_pad.topLeft(), m_pad.bottomLeft());
    rim.setColorAt(0.0, controls::Mix(theme::Raised(), theme::Deep(), 0.45));
    rim.setColorAt(1.0, controls::Mix(theme::Surface(), theme::Deep(), 0.7));
    painter.setPen(QPen(controls::Mix(theme::Border(), theme::Deep(), 0.35), 1.0));
    painter.setBrush(rim);
    painter.drawRoundedRect(m_pad, radius, radius);

    const qreal rimWidth = (kStripInsetShare * 2 + kStripShare) * h;
    const QRectF cloth = m_pad.adjusted(rimWidth, rimWidth, -rimWidth, -rimWidth);
    const qreal clothRadius = std::max(2.0, radius - rimWidth * 0.6);
    QRadialGradient clothFill(cloth.center(), cloth.width() * 0.6);
    clothFill.setColorAt(0.0, controls::Mix(theme::Surface(), theme::Deep(), 0.45));
    clothFill.setColorAt(1.0, controls::Mix(theme::Surface(), theme::Deep(), 0.8));
    painter.setPen(QPen(controls::WithAlpha(QColor(Qt::black), 120), 1.0));
    painter.setBrush(clothFill);
    painter.drawRoundedRect(cloth, clothRadius, clothRadius);

    // A fine diagonal weave, barely there, so the cloth does not read as plastic.
    QPainterPath clothPath;
    clothPath.addRoundedRect(cloth, clothRadius, clothRadius);
    painter.save();
    painter.setClipPath(clothPath);
    painter.setPen(QPen(controls::WithAlpha(QColor(Qt::white), 7), 1.0));
    const qreal step = std::max(4.0, h / 60);
    for (qreal x = cloth.left() - cloth.height(); x < cloth.right(); x += step) {
        painter.drawLine(QPointF(x, cloth.bottom()), QPointF(x + cloth.height(), cloth.top()));
    }
    painter.restore();

    // The zones' light spread on rim and cloth.
    QPainterPath padPath;
    padPath.addRoundedRect(m_pad.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2),
                           radius + kMargin / 2, radius + kMargin / 2);
    painter.save();
    painter.setClipPath(padPath);
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    PaintGlow(painter);
    painter.restore();

    // A thin accent seam round the cloth.
    painter.setPen(QPen(controls::WithAlpha(theme::Accent(), 70), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cloth.adjusted(3, 3, -3, -3), clothRadius, clothRadius);
}

} // namespace holta::devices
