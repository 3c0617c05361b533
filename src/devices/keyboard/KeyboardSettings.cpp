/*
 * Converts between KeyboardSettings and the keyboard's 26-byte settings record, and moves that
 * record over the command channel. BuildSettingsRecord maps the light mode index to a device code
 * and lays out the fields. DecodeSettingsRecord reverses this over a copy of the current settings,
 * so fields the record does not carry back keep their values. DownloadSettings writes the record
 * inside a begin/end transfer at the active profile's offset. ReadKeyboardSettings first asks
 * which onboard profile is active, then decodes that profile's record.
 */
#include "devices/keyboard/KeyboardSettings.h"

#include "devicelink/discovery/DeviceTables.h"
#include "devicelink/sequences/ReadSequences.h"
#include "devices/keyboard/KeyboardTransfer.h"
#include "devices/page/LightSettingsFields.h"

#include <algorithm>

namespace holta::devices {

namespace {

using namespace lightfield;

// Byte positions of the record past the shared light head.
enum Field : std::size_t {
    // The head positions used below (active profile, mode, brightness, speed, variant, colours)
    // come from lightfield; these positions hold the keyboard's own bytes.
    kZzccLedMode = 18,
    kWFlag = 19,
    kKey6Flag = 20,
    kWinFlag = 21,
    kPollingRate = 22,
    kCustomGroup = 25,
};

bool IsHostDriven(std::uint8_t mode) {
    return mode == kHostDrivenModeA || mode == kHostDrivenModeB;
}

} // namespace

// Trace with modeCodes {3, 5, 7}: mode 1 gives 5, mode 9 gives 3, and mode 29 or 30 gives 0xFE
// whatever the list holds.
std::uint8_t ModeCodeOf(std::uint8_t mode, std::span<const std::uint8_t> modeCodes) {
    if (IsHostDriven(mode)) {
        return kHostDrivenModeCode;
    }
    if (mode < modeCodes.size()) {
        return modeCodes[mode];
    }
    // An index past the list falls back to the first code; an empty list gives 0.
    return modeCodes.empty() ? 0 : modeCodes[0];
}

SettingsRecord BuildSettingsRecord(const KeyboardSettings& settings, std::uint8_t activeProfile,
                                   std::span<const std::uint8_t> modeCodes) {
    const store::LightInfoRecord& light = settings.light;
    const store::KeyboardSystemRecord& system = settings.system;
    // Value-initialised, so positions the record does not fill (23 and 24) go out as zero.
    SettingsRecord record{};
    record[kActiveProfile] = activeProfile;
    record[kMode] = ModeCodeOf(light.selectItem, modeCodes);
    record[kBrightness] = light.light;
    // The byte holds InverseSpeed of the speed; DecodeSettingsRecord runs the byte through the
    // same helper to get the speed back.
    record[kInverseSpeed] = InverseSpeed(light.speed);
    record[kVariant] = light.fx;
    record[kMultiColour] = light.multiColor;
    record[kRed] = light.red;
    record[kGreen] = light.green;
    record[kBlue] = light.blue;
    record[kZzccLedMode] = light.zzccLedMode;
    record[kWFlag] = static_cast<std::uint8_t>(system.wFlag);
    record[kKey6Flag] = static_cast<std::uint8_t>(system.key6Flag);
    record[kWinFlag] = static_cast<std::uint8_t>(system.winFlag);
    record[kPollingRate] = static_cast<std::uint8_t>(system.pollingRate);
    record[kCustomGroup] = light.customGroup;
    return record;
}

KeyboardSettings DecodeSettingsRecord(std::span<const std::uint8_t> record, const KeyboardSettings& current,
                                      std::span<const std::uint8_t> modeCodes) {
    KeyboardSettings out = current;
    // A short record changes nothing: the caller gets `current` back unchanged.
    if (record.size() < kSettingsRecordSize) {
        return out;
    }
    const std::uint8_t code = record[kMode];
    if (code != kHostDrivenModeCode) {
        for (std::size_t mode = 0; mode < modeCodes.size(); ++mode) {
            // The first matching index wins when codes repeat. Host-driven indices are skipped, so
            // a code they share never selects them.
            if (modeCodes[mode] == code && !IsHostDriven(static_cast<std::uint8_t>(mode))) {
                out.light.selectItem = static_cast<std::uint8_t>(mode);
                break;
            }
        }
    }
    out.light.light = record[kBrightness];
    out.light.speed = InverseSpeed(record[kInverseSpeed]);
    out.light.fx = record[kVariant];
    out.light.multiColor = record[kMultiColour];
    out.light.red = record[kRed];
    out.light.green = record[kGreen];
    out.light.blue = record[kBlue];
    // The LED mode, polling rate and custom group are written by BuildSettingsRecord but not
    // decoded here; they keep the values from `current`.
    out.system.wFlag = record[kWFlag];
    out.system.key6Flag = record[kKey6Flag];
    out.system.winFlag = record[kWinFlag];
    return out;
}

int DownloadSettings(link::CommandChannel& channel, const KeyboardSettings& settings,
                     std::uint8_t activeProfile, std::span<const std::uint8_t> modeCodes) {
    if (!channel.IsConnected()) {
        return link::kNoAnswer;
    }
    const SettingsRecord record = BuildSettingsRecord(settings, activeProfile, modeCodes);
    // Records overlap by one byte: profile 2 starts at 50 and ends at 75, which is profile 3's
    // first byte.
    const auto offset = static_cast<std::uint16_t>(activeProfile * kSettingsRecordStride);
    return RunTransfer(channel, [&] { return channel.WriteSettings(record, offset); });
}

SettingsRead ReadKeyboardSettings(link::CommandChannel& channel, const KeyboardSettings& current,
                                  std::span<const std::uint8_t> modeCodes) {
    SettingsRead out;
    out.settings = current;
    const link::SettingsReadResult read =
        link::ReadSettingsRecord(channel, static_cast<std::uint16_t>(link::DeviceKind::Keyboard));
    out.result = read.result;
    // On failure the settings stay `current` and activeProfile stays 0.
    if (read.result != link::kOk) {
        return out;
    }
    out.activeProfile = read.activeProfile;
    out.settings = DecodeSettingsRecord(read.record, current, modeCodes);
    return out;
}

} // namespace holta::devices
