/*
 * Builds the pulse brightness table at compile time from a fixed head and serves clamped lookups
 * into it.
 */
#include "devices/effects/PulseCurve.h"

#include <algorithm>
#include <array>

namespace holta::devices {
namespace {

constexpr std::array<std::uint8_t, 88> kPulseHead{
    0,   4,   8,   14,  22,  33,  45,  61,  77,  84,  100, 110, 120, 130, 140, 150, 158, 166,
    175, 182, 191, 204, 220, 234, 255, 248, 241, 234, 227, 220, 213, 206, 200, 194, 188, 182,
    176, 170, 164, 158, 152, 146, 140, 134, 129, 124, 119, 114, 109, 104, 99,  94,  89,  85,
    81,  77,  73,  69,  65,  61,  57,  53,  49,  45,  42,  39,  36,  33,  30,  27,  24,  22,
    20,  18,  16,  14,  12,  10,  9,   8,   7,   6,   5,   4,   3,   2,   2,   1};

// Everything past the head stays dark.
constexpr std::array<std::uint8_t, kPulseSize> MakePulse() {
    // Entries 88 to 191 stay zero from value-initialisation, so every index from 88 on reads dark.
    std::array<std::uint8_t, kPulseSize> out{};
    for (std::size_t i = 0; i < kPulseHead.size(); ++i) {
        out[i] = kPulseHead[i];
    }
    return out;
}

constexpr auto kPulse = MakePulse();

} // namespace

// Indices above 191 clamp to the last entry, which is dark.
std::uint8_t Pulse(std::size_t index) {
    return kPulse[std::min(index, kPulseSize - 1)];
}

} // namespace holta::devices
