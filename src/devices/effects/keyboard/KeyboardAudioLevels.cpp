/*
 * Turns audio band levels into quietness scores and averages them over all bands.
 */
#include "devices/effects/keyboard/KeyboardAudioLevels.h"

#include <algorithm>

namespace holta::devices {

std::int64_t Quietness(std::int32_t level) {
    // Level 1000 scales to 300, quietness 300; level 2000 scales to 600, quietness 0.
    const std::int64_t loud = std::max<std::int64_t>(level, 0) * 600 / 2000;
    return loud > 600 ? 500 : 600 - loud;
}

std::int64_t MeanQuietness(const std::array<std::int32_t, kAudioBands>& levels) {
    std::int64_t sum = 0;
    for (const auto v : levels) {
        sum += Quietness(v);
    }
    return sum / static_cast<std::int64_t>(levels.size());
}

} // namespace holta::devices
