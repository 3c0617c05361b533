#pragma once

#include "store/DataFolders.h"

#include <array>
#include <cstdint>
#include <string>

namespace holta::store {

inline constexpr std::string_view kAudioLightFileName = "AudioFile.json";

struct AudioStyle {
    std::string name;                          // "nStyleName<n+1>"
    std::uint8_t red = 0, green = 0, blue = 0; // "nStyleR<n>", "nStyleG<n>", "nStyleB<n>"

    bool operator==(const AudioStyle&) const = default;
};

// Audio-reactive lighting styles: "Device"."AudioLightInfo" of "AudioFile.json".
struct AudioLightSettings {
    std::uint8_t style = 0; // "nAudioStyle", 0-3
    std::array<AudioStyle, 4> styles{};

    bool operator==(const AudioLightSettings&) const = default;
};

// The user's audio light file; when it is missing or unreadable the shipped
// default becomes the user's file.
[[nodiscard]] AudioLightSettings LoadAudioLight(const DataFolders& folders);
// Writes all 17 members into the user's file.
[[nodiscard]] bool SaveAudioLight(const DataFolders& folders, const AudioLightSettings& settings);

} // namespace holta::store
