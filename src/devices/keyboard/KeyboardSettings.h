#pragma once

#include "devicelink/channel/CommandChannel.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace holta::devices {

// One onboard profile's settings record: 26 bytes at profile × 25 (so its
// last byte is the next record's first).
inline constexpr std::size_t kSettingsRecordSize = 26;
inline constexpr std::size_t kSettingsRecordStride = 25;
// Mode code of the effects the host drives itself, frame by frame.
inline constexpr std::uint8_t kHostDrivenModeCode = 0xFE;
inline constexpr std::uint8_t kHostDrivenModeA = 29;
inline constexpr std::uint8_t kHostDrivenModeB = 30;
inline constexpr std::uint8_t kMaxSpeed = 4;

using SettingsRecord = std::array<std::uint8_t, kSettingsRecordSize>;

struct KeyboardSettings {
    store::LightInfoRecord light;
    store::KeyboardSystemRecord system;

    bool operator==(const KeyboardSettings&) const = default;
};

// The device mode code of light mode index `mode` through `modeCodes` (the
// light configuration's list). Host-driven modes send 0xFE; an index the
// list does not have sends the code of mode 0.
[[nodiscard]] std::uint8_t ModeCodeOf(std::uint8_t mode, std::span<const std::uint8_t> modeCodes);

[[nodiscard]] SettingsRecord BuildSettingsRecord(const KeyboardSettings& settings, std::uint8_t activeProfile,
                                                 std::span<const std::uint8_t> modeCodes);

// What a record read back from the keyboard changes in `current`: mode,
// brightness, speed, variant, multi-colour and colour of the light, and the
// W, 6-key and Win flags. The keyboard reports 0xFE for a host-driven mode
// and a code the list does not know: the current mode stays in both cases.
[[nodiscard]] KeyboardSettings DecodeSettingsRecord(std::span<const std::uint8_t> record,
                                                    const KeyboardSettings& current,
                                                    std::span<const std::uint8_t> modeCodes);

// Writes the record of onboard profile `activeProfile`, framed by begin and
// end of transfer. Returns the first failure, or kOk; kNoAnswer without
// sending when not connected.
[[nodiscard]] int DownloadSettings(link::CommandChannel& channel, const KeyboardSettings& settings,
                                   std::uint8_t activeProfile, std::span<const std::uint8_t> modeCodes);

struct SettingsRead {
    int result = link::kNoAnswer;
    std::uint8_t activeProfile = 0;
    KeyboardSettings settings; // `current` unchanged unless result is kOk
};

// Reads the active onboard profile and its record and decodes it over `current`.
[[nodiscard]] SettingsRead ReadKeyboardSettings(link::CommandChannel& channel,
                                                const KeyboardSettings& current,
                                                std::span<const std::uint8_t> modeCodes);

} // namespace holta::devices
