#pragma once

#include "store/FileCheck.h"

#include <filesystem>
#include <json/value.h>

namespace holta::store {

// Events a macro may hold (the editor's limit).
inline constexpr int kMaxMacroEvents = 4000;
// The longest delay the device's 16-bit field holds, in milliseconds.
inline constexpr std::uint32_t kMaxMacroDelay = 0xFFFF;

// Checks a macro document before any of it reaches the store or a device:
// "Events" is a list of at most 4000 events; each has a "Type" the program
// knows (1 mouse button, 4/5 mouse move, 9 modifier, 10 key), a "Button" that
// fits (a single mouse button bit for type 1, 0-255 otherwise), an "Action"
// of "down" or "up", and a "Delay" that is not negative. A delay above
// 65535 ms is accepted with a warning (it plays as 65535); a delay that is not
// a number reads as 0, as the stored format has always had it.
[[nodiscard]] FileCheck CheckMacroDocument(const Json::Value& document, const std::filesystem::path& file);

// Reads `file` and checks it; a file that is not a JSON document is refused.
[[nodiscard]] FileCheck CheckMacroFile(const std::filesystem::path& file);

} // namespace holta::store
