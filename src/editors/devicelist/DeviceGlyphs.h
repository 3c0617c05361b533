#pragma once

#include "editors/devicelist/DeviceKindIcons.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace holta::editors {

// Line drawings that stand in for the device list's skin images.
void PaintDeviceGlyph(QPainter& painter, const QRectF& box, DeviceGlyph glyph, const QColor& colour);
// Two chasing arrows in a corner: the device takes part in synchronised lighting.
void PaintSyncBadge(QPainter& painter, const QRectF& box, const QColor& colour);

// The power panel's pictures, chosen by the skin file name they stand for.
enum class PowerPicture {
    None,
    Powered,          // "power/powered.png": on external power, full
    Charging,         // "power/powering.png"
    WirelessCharging, // "power/wuxian_powering.png"
    OnBattery,        // "power/power.png"
    WirelessLogo,
    PhoneIphone,
    PhoneSamsung,
    PhoneOther,
    PhoneNone,
};

// Maps a picture attribute such as "file='power/powering.png'" to its drawing.
[[nodiscard]] PowerPicture PowerPictureFor(const QString& attribute);
void PaintPowerPicture(QPainter& painter, const QRectF& box, PowerPicture picture, const QColor& colour);

} // namespace holta::editors
