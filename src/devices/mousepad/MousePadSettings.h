#pragma once

#include "devicelink/channel/CommandChannel.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace holta::devices {

// The pad's settings block: the first 21 bytes of an onboard profile's record.
// The pad reads 26 bytes at profile × 25 but takes writes of 21 bytes at
// profile × 64; both addressings are what the firmware expects.
inline constexpr std::size_t kPadSettingsSize = 21;
inline constexpr std::size_t kPadSettingsReadSize = 26;
inline constexpr std::uint16_t kPadSettingsReadStride = 25;
inline constexpr std::uint16_t kPadSettingsWriteStride = 64;
// Light modes the pad knows; a higher index goes out as mode 0.
inline constexpr std::uint8_t kPadLastMode = 8;
inline constexpr std::uint8_t kPadTopSetting = 4;

using PadSettingsBlock = std::array<std::uint8_t, kPadSettingsSize>;

// The light values of a profile made safe to use: brightness and speed
// within 0-4, direction and multi-colour 0 or 1, a mode index the pad has.
// Hand-edited or imported profiles may hold anything.
[[nodiscard]] store::LightInfoRecord ClampPadLight(const store::LightInfoRecord& light);

// The device code of light mode `mode` through the mode code list; a mode
// above 8, or one the list lacks, is sent as the code of mode 0.
[[nodiscard]] std::uint8_t PadModeCode(std::uint8_t mode, std::span<const std::uint8_t> modeCodes);

// The block written for onboard profile `onboard`: the profile's light over
// `carried`, whose bytes 9-20 go back to the pad unchanged.
[[nodiscard]] PadSettingsBlock BuildPadSettings(const store::LightInfoRecord& light, std::uint8_t onboard,
                                                const PadSettingsBlock& carried,
                                                std::span<const std::uint8_t> modeCodes);

// What a block read from the pad makes of `current`: mode (when its code is
// in the list), brightness, speed (the pad stores 4 - speed), direction,
// multi-colour and colour.
[[nodiscard]] store::LightInfoRecord DecodePadSettings(const PadSettingsBlock& block,
                                                       const store::LightInfoRecord& current,
                                                       std::span<const std::uint8_t> modeCodes);

// The first 21 bytes of a record read from the pad (zeros where it is short).
[[nodiscard]] PadSettingsBlock PadSettingsFromRecord(std::span<const std::uint8_t> record);

// Writes `block` for onboard profile `onboard` between begin and end of
// transfer. kNoAnswer without sending when not connected; otherwise the
// first failure, or kOk.
[[nodiscard]] int WritePadSettings(link::CommandChannel& channel, const PadSettingsBlock& block,
                                   std::uint8_t onboard);

// Device mode codes of the pad's light modes, from the effect name list.
[[nodiscard]] std::vector<std::uint8_t> PadModeCodes(std::span<const std::int32_t> effectCodes);

} // namespace holta::devices
