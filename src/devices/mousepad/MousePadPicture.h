#pragma once

#include "devices/mousepad/MousePadLightEngine.h"

#include <QRectF>
#include <QWidget>
#include <QtGlobal>
#include <array>
#include <span>

namespace holta::controls {
class CDeviceKeyButtonUI;
}

namespace holta::devices {

// The mouse pad as the pad page shows it: a dark cloth pad whose edge is lit
// in 15 zones. Each zone is a "light_N" button inside the child
// "SelectPanel", so the page base finds them; LED 0 sits in the middle of the
// far edge and the numbers run clockwise, so mirrored LEDs (1 and 14, 2 and
// 13, …) face each other across the pad. The picture spreads each zone's
// light onto the cloth beside it.
class MousePadPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MousePadPicture)

public:
    explicit MousePadPicture(QWidget* parent = nullptr);

    [[nodiscard]] QWidget* Panel() const { return m_panel; }
    // Null outside 0-14.
    [[nodiscard]] controls::CDeviceKeyButtonUI* ZoneButton(int led) const;

    // One entry per LED, bytes red, green, blue, brightness from the low byte
    // up; black or brightness 0 shows the zone unlit. Repaints once.
    void SetLedColours(std::span<const quint32, kPadLedCount> colours);

    [[nodiscard]] QRectF PadRect() const { return m_pad; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PlaceZones();
    void PaintGlow(QPainter& painter) const;

    QWidget* m_panel = nullptr; // child, owned through Qt's parent
    std::array<controls::CDeviceKeyButtonUI*, kPadLedCount> m_zones{};
    QRectF m_pad;
};

} // namespace holta::devices
