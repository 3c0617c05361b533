#include "devices/effects/LightTables.h"

#include <algorithm>

namespace holta::devices {
namespace {

constexpr std::array<std::uint8_t, 5> kLevels{0, 80, 135, 195, 255};
constexpr std::array<std::uint8_t, 5> kIntervals{28, 23, 18, 13, 7};
constexpr std::array<std::uint8_t, 5> kCycleIntervals{10, 8, 5, 3, 1};

constexpr std::array<std::uint8_t, 64> kBreathRise{
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

// A curve that rises through its first half and mirrors back down.
template <std::size_t N> constexpr std::array<std::uint8_t, 2 * N> Mirrored(const std::uint8_t* rise) {
    std::array<std::uint8_t, 2 * N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = rise[i];
        out[2 * N - 1 - i] = rise[i];
    }
    return out;
}

constexpr auto kBreath = Mirrored<64>(kBreathRise.data());
// The wave curve is the breath curve's rise from 22 (entry 16) upwards.
constexpr auto kWave = Mirrored<48>(kBreathRise.data() + 16);

// Colour circle in six sectors of 32 hues. In a rising sector the ramping
// primary climbs from 1 in steps of 5; in a falling sector it drops from 248
// through 69 at the midpoint towards 0.
constexpr std::uint8_t Rising(std::size_t j) {
    return static_cast<std::uint8_t>(1 + 5 * j);
}
constexpr std::uint8_t Falling(std::size_t j) {
    if (j <= 16) {
        return static_cast<std::uint8_t>(248 - (179 * j + 8) / 16);
    }
    return static_cast<std::uint8_t>(69 - (69 * (j - 16) + 8) / 16);
}

constexpr std::array<Rgb, kWheelSize> MakeWheel() {
    std::array<Rgb, kWheelSize> wheel{};
    for (std::size_t i = 0; i < kWheelSize; ++i) {
        const std::size_t j = i % 32;
        const std::uint8_t up = Rising(j);
        const std::uint8_t down = Falling(j);
        switch (i / 32) {
        case 0:
            wheel[i] = {255, up, 0};
            break;
        case 1:
            wheel[i] = {down, 255, 0};
            break;
        case 2:
            wheel[i] = {0, 255, up};
            break;
        case 3:
            wheel[i] = {0, down, 255};
            break;
        case 4:
            wheel[i] = {up, 0, 255};
            break;
        default:
            wheel[i] = {255, 0, down};
            break;
        }
    }
    return wheel;
}

constexpr auto kWheel = MakeWheel();

} // namespace

Rgb Wheel(std::size_t hue) {
    return kWheel[std::min(hue, kWheelSize - 1)];
}
std::uint8_t Level(std::uint8_t brightness) {
    return kLevels[std::min(brightness, kTopSetting)];
}
std::uint8_t Breath(std::size_t index) {
    return kBreath[std::min(index, kBreathSize - 1)];
}
std::uint8_t Wave(std::size_t index) {
    return kWave[std::min(index, kWaveSize - 1)];
}
std::uint8_t Interval(std::uint8_t speed) {
    return kIntervals[std::min(speed, kTopSetting)];
}
std::uint8_t CycleInterval(std::uint8_t speed) {
    return kCycleIntervals[std::min(speed, kTopSetting)];
}

} // namespace holta::devices
