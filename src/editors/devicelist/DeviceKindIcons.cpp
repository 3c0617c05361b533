/*
 * Builds each device kind's icon set from a stem: the four image paths under common/device_ico/
 * and the name text id "<stem>_name_text". IconsForKind picks the stem from the kind and sub-kind,
 * and GlyphForImage goes back from an image path to a glyph by matching the file name against
 * kStems.
 */
#include "editors/devicelist/DeviceKindIcons.h"

#include <array>

namespace holta::editors {

namespace {
const QString kFolder = QStringLiteral("common/device_ico/");

DeviceKindIcons Make(DeviceGlyph glyph, const char* stem) {
    const QString s = QString::fromLatin1(stem);
    return {glyph, s, s + QStringLiteral("_name_text")};
}

struct StemGlyph {
    const char* stem;
    DeviceGlyph glyph;
};
// Each stem here must match one passed to Make for GlyphForImage to find its glyph.
// "unknow_device" is not listed, so its images fall through to Unknown.
constexpr std::array kStems{
    StemGlyph{"kb_device", DeviceGlyph::Keyboard},
    StemGlyph{"ms_device", DeviceGlyph::Mouse},
    StemGlyph{"hard_mp_device", DeviceGlyph::HardMousePad},
    StemGlyph{"soft_mp_device", DeviceGlyph::SoftMousePad},
    StemGlyph{"hd_device", DeviceGlyph::Headset},
    StemGlyph{"hub_device", DeviceGlyph::Hub},
};
} // namespace

QString DeviceKindIcons::NormalImage() const {
    return kFolder + stem + QStringLiteral("_normal.png");
}
QString DeviceKindIcons::SelectedImage() const {
    return kFolder + stem + QStringLiteral("_selected.png");
}
QString DeviceKindIcons::SynchroNormalImage() const {
    return kFolder + stem + QStringLiteral("_synchro_normal.png");
}
QString DeviceKindIcons::SynchroSelectedImage() const {
    return kFolder + stem + QStringLiteral("_synchro_selected.png");
}

DeviceKindIcons UnknownDeviceIcons() {
    return Make(DeviceGlyph::Unknown, "unknow_device");
}

std::optional<DeviceKindIcons> IconsForKind(int kind, int subKind) {
    switch (kind) {
    case 1:
        return Make(DeviceGlyph::Keyboard, "kb_device");
    case 2:
        return Make(DeviceGlyph::Mouse, "ms_device");
    case 3:
        // Sub-kind 0 gives the hard pad and sub-kind 1 the soft one.
        if (subKind == 0) {
            return Make(DeviceGlyph::HardMousePad, "hard_mp_device");
        }
        if (subKind == 1) {
            return Make(DeviceGlyph::SoftMousePad, "soft_mp_device");
        }
        return std::nullopt;
    case 4:
    case 7:
        return Make(DeviceGlyph::Headset, "hd_device");
    case 5:
        return Make(DeviceGlyph::Hub, "hub_device");
    // Any kind not listed, 0 included, gets the unknown set.
    default:
        return UnknownDeviceIcons();
    }
}

DeviceGlyph GlyphForImage(const QString& imagePath) {
    // With no slash, lastIndexOf gives -1, so the whole path becomes the name. The stem must be
    // followed by an underscore, as in "ms_device_selected.png".
    const QString name = imagePath.mid(imagePath.lastIndexOf(QLatin1Char('/')) + 1);
    for (const auto& entry : kStems) {
        if (name.startsWith(QLatin1String(entry.stem) + QLatin1Char('_'))) {
            return entry.glyph;
        }
    }
    return DeviceGlyph::Unknown;
}

} // namespace holta::editors
