#pragma once

#include "store/FileCheck.h"

#include <filesystem>
#include <json/value.h>
#include <optional>

namespace holta::store {

enum class ProfileKind { Keyboard, Mouse, MousePad, Headset };

// The profile kind of a device kind code (1, 9 keyboard; 2, 6 mouse; 3 mouse
// pad; 7 headset); nothing for other codes.
[[nodiscard]] std::optional<ProfileKind> ProfileKindOfDevice(int deviceKind);

// Custom colour groups a keyboard has (the device's colour banks the editor offers).
inline constexpr int kCustomGroupCount = 5;
// Key positions of a device page's layout: the longest key list or colour group.
inline constexpr int kMaxKeyPositions = 170;

enum class ProfileUse {
    Apply,  // downloaded as it is ("profilename" and "profileUUID" not needed)
    Import, // becomes a stored profile: needs "profilename" and "profileUUID"
};

// Checks a profile document that comes from outside before anything of it
// reaches a device or the store: "Device" holds an entry object, the
// sections that are downloaded are there, every member this program reads
// has the kind and range of the record it is read into (nothing may wrap),
// and no list is longer than the device has room for (custom groups, keys).
// Members this program does not read are kept as they are.
[[nodiscard]] FileCheck CheckProfileDocument(const Json::Value& document, ProfileKind kind, ProfileUse use,
                                             const std::filesystem::path& file);

// Reads `file` and checks it; a file that is not a JSON document is refused.
[[nodiscard]] FileCheck CheckProfileFile(const std::filesystem::path& file, ProfileKind kind, ProfileUse use);

} // namespace holta::store
