/*
 * Converts between a profile's light record and the pad's 21-byte settings block. ClampPadLight
 * bounds the record, and BuildPadSettings lays it over the carried bytes with the mode turned into
 * a device code. DecodePadSettings maps a block read from the pad back onto a record, and
 * WritePadSettings sends a block at an onboard profile's write offset. The mode codes come from
 * PadModeCodes, and a record's mode index is the position of its code in that list.
 */
#include "devices/mousepad/MousePadSettings.h"

#include "devices/keyboard/KeyboardTransfer.h"
#include "devices/page/LightSettingsFields.h"

#include <algorithm>

namespace holta::devices {

namespace {

using namespace lightfield;

// Any non-zero byte counts as on, so 2 or 255 both become 1.
std::uint8_t Flag(std::uint8_t value) {
    return value != 0 ? 1 : 0;
}

} // namespace

store::LightInfoRecord ClampPadLight(const store::LightInfoRecord& light) {
    store::LightInfoRecord out = light;
    // An out-of-range mode index falls back to 0, the wave, rather than to the last mode.
    out.selectItem = light.selectItem > kPadLastMode ? 0 : light.selectItem;
    out.light = std::min(light.light, kPadTopSetting);
    out.speed = std::min(light.speed, kPadTopSetting);
    out.fx = Flag(light.fx);
    out.multiColor = Flag(light.multiColor);
    return out;
}

std::uint8_t PadModeCode(std::uint8_t mode, std::span<const std::uint8_t> modeCodes) {
    if (modeCodes.empty()) {
        return 0;
    }
    // For example, mode 5 with a list of three codes returns the first code, as does mode 12
    // whatever the list's length.
    if (mode > kPadLastMode || mode >= modeCodes.size()) {
        return modeCodes[0];
    }
    return modeCodes[mode];
}

PadSettingsBlock BuildPadSettings(const store::LightInfoRecord& light, std::uint8_t onboard,
                                  const PadSettingsBlock& carried, std::span<const std::uint8_t> modeCodes) {
    const store::LightInfoRecord safe = ClampPadLight(light);
    PadSettingsBlock block = carried;
    block[kActiveProfile] = onboard;
    // The raw index decides: 9 and above are sent as mode 0 too.
    block[kMode] = PadModeCode(light.selectItem, modeCodes);
    block[kBrightness] = safe.light;
    // With the pad storing 4 - speed, speed 1 goes out as 3; DecodePadSettings applies the same
    // function to read it back.
    block[kInverseSpeed] = InverseSpeed(safe.speed);
    block[kVariant] = safe.fx;
    block[kMultiColour] = safe.multiColor;
    block[kRed] = safe.red;
    block[kGreen] = safe.green;
    block[kBlue] = safe.blue;
    return block;
}

store::LightInfoRecord DecodePadSettings(const PadSettingsBlock& block, const store::LightInfoRecord& current,
                                         std::span<const std::uint8_t> modeCodes) {
    store::LightInfoRecord out = current;
    const std::uint8_t code = block[kMode];
    // The first position whose code matches wins; when no code matches, the mode of `current`
    // stays.
    for (std::size_t mode = 0; mode < modeCodes.size() && mode <= kPadLastMode; ++mode) {
        if (modeCodes[mode] == code) {
            out.selectItem = static_cast<std::uint8_t>(mode);
            break;
        }
    }
    // Brightness is capped at 4 on the way in, while the colour bytes are taken as read.
    out.light = std::min(block[kBrightness], kPadTopSetting);
    out.speed = InverseSpeed(block[kInverseSpeed]);
    out.fx = Flag(block[kVariant]);
    out.multiColor = Flag(block[kMultiColour]);
    out.red = block[kRed];
    out.green = block[kGreen];
    out.blue = block[kBlue];
    return out;
}

PadSettingsBlock PadSettingsFromRecord(std::span<const std::uint8_t> record) {
    PadSettingsBlock block{};
    // A short record leaves the tail zero, and a longer one, such as the 26-byte read, is cut to
    // 21 bytes.
    std::copy_n(record.begin(), std::min(record.size(), block.size()), block.begin());
    return block;
}

int WritePadSettings(link::CommandChannel& channel, const PadSettingsBlock& block, std::uint8_t onboard) {
    if (!channel.IsConnected()) {
        return link::kNoAnswer;
    }
    // For example, onboard profile 2 is written at offset 128.
    const auto offset = static_cast<std::uint16_t>(onboard * kPadSettingsWriteStride);
    return RunTransfer(channel, [&] { return channel.WriteSettings(block, offset); });
}

std::vector<std::uint8_t> PadModeCodes(std::span<const std::int32_t> effectCodes) {
    std::vector<std::uint8_t> codes;
    codes.reserve(effectCodes.size());
    for (const std::int32_t code : effectCodes) {
        // Only the low byte of each effect code is kept, so 0x1203 becomes the device code 0x03.
        codes.push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
    return codes;
}

} // namespace holta::devices
