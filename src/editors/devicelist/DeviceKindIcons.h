#pragma once

#include <QString>
#include <optional>

namespace holta::editors {

// Which line drawing stands for a device kind.
enum class DeviceGlyph { Keyboard, Mouse, HardMousePad, SoftMousePad, Headset, Hub, Unknown };

// The icon set and name text of one device kind.
struct DeviceKindIcons {
    DeviceGlyph glyph = DeviceGlyph::Unknown;
    QString stem;       // "kb_device"
    QString nameTextId; // "kb_device_name_text"

    // "common/device_ico/<stem>_normal.png" and its three siblings.
    [[nodiscard]] QString NormalImage() const;
    [[nodiscard]] QString SelectedImage() const;
    [[nodiscard]] QString SynchroNormalImage() const;
    [[nodiscard]] QString SynchroSelectedImage() const;
};

// The set a new entry starts with.
[[nodiscard]] DeviceKindIcons UnknownDeviceIcons();

// The icon set for kind and sub-kind; empty for a mouse pad of an unknown
// sub-kind, whose entry keeps the icons it has.
[[nodiscard]] std::optional<DeviceKindIcons> IconsForKind(int kind, int subKind);

// The glyph an image path stands for ("common/device_ico/ms_device_selected.png" → Mouse).
[[nodiscard]] DeviceGlyph GlyphForImage(const QString& imagePath);

} // namespace holta::editors
