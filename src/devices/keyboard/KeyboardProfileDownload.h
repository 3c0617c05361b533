#pragma once

#include "devicelink/channel/CommandChannel.h"
#include "devices/keyboard/KeyTableImage.h"
#include "devices/keyboard/KeyboardMaps.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "store/MacroStore.h"
#include "store/ProfileRecords.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace holta::store {
struct LightNameLists;
}

namespace holta::devices {

// Everything of a keyboard profile that goes to the keyboard, copied out of
// the profile so that a worker can send it while the profile stays with the page.
struct KeyboardProfileImage {
    std::vector<store::KeyMapEntry> keys;
    KeyboardSettings settings;
    int customGroup = 0;
    std::vector<store::CustomColour> colours; // one per layout position
};

struct KeyboardProfileDownloadResult {
    int result = link::kNoAnswer;
    std::string_view failedStage;  // "keys", "settings" or "colours"; empty on success
    int surplusEvents = 0;         // > 0: the macros do not fit and nothing was sent
    std::uint8_t onboardProfile = 0;
    bool keysWritten = false;  // the keyboard took the key table below
    KeyTableImage keys;
};

// The device mode code of each light mode index, from the light catalogue.
[[nodiscard]] std::vector<std::uint8_t> KeyboardModeCodes(const store::LightNameLists& lists);

// Sends a whole profile: macros and key table, the settings of the keyboard's
// active onboard profile, the per-key colours of the custom group. Stops at
// the first failure, so a removed keyboard ends the transfer at once.
[[nodiscard]] KeyboardProfileDownloadResult DownloadKeyboardProfile(link::CommandChannel& channel,
                                                                    const KeyboardMaps& maps,
                                                                    std::span<const std::uint8_t> keyTableCopy,
                                                                    std::uint8_t keyCount,
                                                                    const KeyboardProfileImage& profile,
                                                                    const store::CMacroStore& macros,
                                                                    std::span<const std::uint8_t> modeCodes);

} // namespace holta::devices
