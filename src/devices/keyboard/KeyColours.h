#pragma once

#include "devicelink/channel/CommandChannel.h"
#include "devices/keyboard/KeyboardMaps.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace holta::devices {

using KeyColourBank = std::array<std::uint8_t, link::kKeyColourBankSize>;

// Red, green, blue of `colours` (element j = layout position j) at 3 bytes
// per keyboard key position; positions no key maps to stay black. The alpha
// of a colour is the editor's and is not sent.
[[nodiscard]] KeyColourBank BuildKeyColourBank(const KeyboardMaps& maps,
                                               std::span<const store::CustomColour> colours);

// Writes the colours of custom group `group` into colour bank `group`:
// 3 × key count bytes (at most the whole 510 bytes of 170 keys). A negative
// group is refused with kInvalidArgument; not connected: kNoAnswer, nothing
// sent. A key count of 0 sends nothing and succeeds.
[[nodiscard]] int WriteKeyColours(link::CommandChannel& channel, const KeyboardMaps& maps,
                                  std::size_t keyCount, std::span<const store::CustomColour> colours,
                                  int group);

} // namespace holta::devices
