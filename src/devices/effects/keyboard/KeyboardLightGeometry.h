#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace holta::devices::kbgeometry {

// LEDs are numbered like the page's "light_" buttons, which share their
// numbers with the layout key positions.
inline constexpr std::size_t kLedCount = 170;
inline constexpr int kNoLed = -1;

inline constexpr std::size_t kColumns = 23;
inline constexpr std::size_t kRows = 6;
// The ripple fronts also run through one row below the keys, where no LED
// sits, so a front can be seeded out of sight.
inline constexpr std::size_t kMaskRows = 7;

// Columns left to right, rows top to bottom.
inline constexpr std::array<std::array<int, kRows>, kColumns> kGrid{{
    {-1, 120, 121, 122, 123, 124}, {-1, 21, 42, 63, 84, 105},   {0, 22, 43, 64, 102, 106},
    {1, 23, 44, 65, 85, 20},       {2, 24, 45, 66, 86, 107},    {3, 25, 46, 67, 87, 126},
    {4, 26, 47, 68, 88, 127},      {18, 27, 48, 69, 89, 108},   {5, 28, 49, 70, 90, 128},
    {6, 29, 50, 71, 91, 129},      {7, 30, 51, 72, 92, 109},    {8, 31, 52, 73, 93, 125},
    {9, 32, 53, 74, 94, 110},      {10, 33, 54, 62, 100, 111},  {11, 34, 55, 75, 19, 130},
    {12, 101, 103, 79, 95, 112},   {13, 35, 56, 82, 80, 113},   {14, 36, 57, 83, 96, 114},
    {15, 37, 58, 17, 81, 115},     {-1, 38, 59, 76, 97, 116},   {-1, 39, 60, 77, 98, 104},
    {-1, 40, 61, 78, 99, 117},     {-1, 41, 16, 119, 118, 131},
}};

inline constexpr std::size_t kRingCount = 12;
inline constexpr std::size_t kRingWidth = 12;
// Rings around LED 51, centre first; short rings are padded with kNoLed.
inline constexpr std::array<std::array<int, kRingWidth>, kRingCount> kRawRings{{
    {51, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {30, 50, 71, 72, 52, 31, -1, -1, -1, -1, -1, -1},
    {8, 29, 49, 70, 91, 92, 93, 73, 53, 32, -1, -1},
    {7, 28, 48, 69, 90, 109, 94, 74, 54, 33, 9, 62},
    {6, 27, 47, 68, 89, 110, 95, 75, 55, 34, 10, 11},
    {5, 26, 46, 67, 88, 108, 111, 112, 56, 35, 12, 125},
    {4, 25, 45, 66, 87, 113, 96, 57, 36, 13, -1, -1},
    {3, 24, 44, 65, 86, 114, 115, 58, 37, 15, 14, -1},
    {2, 23, 43, 64, 85, 107, 97, 76, 59, 38, -1, -1},
    {1, 22, 42, 63, 84, 106, 116, 98, 77, 60, 39, 102},
    {0, 21, 105, 117, 99, 78, 61, 40, -1, -1, -1, -1},
    {118, 119, 41, -1, -1, -1, -1, -1, -1, -1, -1, -1},
}};

inline constexpr std::size_t kSerpentineCount = 107;
// The keys row by row, every other row walked backwards.
inline constexpr std::array<std::uint8_t, kSerpentineCount> kSerpentine{
    15,  14,  13,  12,  11,  10,  9,   8,   7,   6,   5,   4,   3,   2,   1,   0,  21, 42, 63, 84, 105, 106,
    107, 108, 109, 125, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 41,  40, 39, 38, 37, 36, 35,  34,
    33,  32,  31,  30,  29,  28,  27,  26,  25,  24,  23,  22,  43,  64,  102, 85, 86, 87, 88, 89, 90,  91,
    92,  93,  94,  95,  96,  97,  98,  99,  78,  61,  60,  59,  58,  57,  56,  55, 54, 53, 52, 51, 50,  49,
    48,  47,  46,  45,  44,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  62, 75, 76, 77};

[[nodiscard]] constexpr bool InSerpentine(int led) {
    for (const auto s : kSerpentine) {
        if (static_cast<int>(s) == led) {
            return true;
        }
    }
    return false;
}

// The rings keep only LEDs that the serpentine walk also visits.
constexpr std::array<std::array<int, kRingWidth>, kRingCount> MakeRings() {
    auto rings = kRawRings;
    for (auto& ring : rings) {
        for (auto& led : ring) {
            if (!InSerpentine(led)) {
                led = kNoLed;
            }
        }
    }
    return rings;
}
inline constexpr auto kRings = MakeRings();

struct GridCell {
    std::size_t m_column = 0;
    std::size_t m_row = 0;
};

[[nodiscard]] constexpr std::optional<GridCell> FindCell(int led) {
    for (std::size_t c = 0; c < kColumns; ++c) {
        for (std::size_t r = 0; r < kRows; ++r) {
            if (led != kNoLed && kGrid[c][r] == led) {
                return GridCell{c, r};
            }
        }
    }
    return std::nullopt;
}

// LED at (column, row), kNoLed off the grid and on the row below the keys.
[[nodiscard]] constexpr int LedAt(std::size_t column, std::size_t row) {
    return column < kColumns && row < kRows ? kGrid[column][row] : kNoLed;
}

// The breathing effects' own grid: the key grid with an empty seventh row.
inline constexpr std::size_t kPhaseRows = 7;
[[nodiscard]] constexpr int PhaseGridLed(std::size_t column, std::size_t row) {
    return LedAt(column, row);
}

// One start phase per cell, indexed 6 × column + row. Even values below 192
// so that steps of 2 land exactly on the wrap; neighbours sit far apart so the
// keys do not breathe together.
inline constexpr std::size_t kInitialPhaseCount = 139;
constexpr std::array<std::uint8_t, kInitialPhaseCount> MakeInitialPhases() {
    std::array<std::uint8_t, kInitialPhaseCount> phases{};
    for (std::size_t i = 0; i < phases.size(); ++i) {
        phases[i] = static_cast<std::uint8_t>((i * 38) % 192);
    }
    return phases;
}
inline constexpr auto kInitialPhases = MakeInitialPhases();

// Serpentine fill: the serpentine walk first, then every other LED number in
// ascending order.
inline constexpr std::size_t kFillCount = 170;
constexpr std::array<std::uint8_t, kFillCount> MakeFillOrder() {
    std::array<std::uint8_t, kFillCount> order{};
    std::size_t n = 0;
    for (const auto s : kSerpentine) {
        order[n++] = s;
    }
    for (int led = 0; led < static_cast<int>(kLedCount); ++led) {
        if (!InSerpentine(led)) {
            order[n++] = static_cast<std::uint8_t>(led);
        }
    }
    return order;
}
inline constexpr auto kFillOrder = MakeFillOrder();

// Twinkle picks among the first 104 keys of the serpentine walk.
inline constexpr std::size_t kTwinkleCandidates = 104;

// Scripted show, first act: 20 frames sweeping columns 1 to 20 left to right.
inline constexpr std::size_t kShowFrames = 20;
inline constexpr std::size_t kShowFrameWidth = 6;
constexpr std::array<std::array<int, kShowFrameWidth>, kShowFrames> MakeShowFrames() {
    std::array<std::array<int, kShowFrameWidth>, kShowFrames> frames{};
    for (std::size_t f = 0; f < kShowFrames; ++f) {
        for (std::size_t r = 0; r < kRows; ++r) {
            frames[f][r] = kGrid[f + 1][r];
        }
    }
    return frames;
}
inline constexpr auto kShowFrames20 = MakeShowFrames();

// Second act: mirrored pairs closing in from both ends of the second and
// third rows, ending on the two keys beside the centre, 71 and 72.
inline constexpr std::size_t kShowPairs = 16;
inline constexpr std::array<std::array<int, 2>, kShowPairs> kShowPairList{{
    {121, 16},
    {42, 61},
    {43, 60},
    {44, 59},
    {45, 58},
    {46, 57},
    {47, 56},
    {48, 103},
    {49, 55},
    {50, 54},
    {63, 78},
    {64, 77},
    {65, 76},
    {66, 17},
    {67, 83},
    {71, 72},
}};
inline constexpr int kShowRippleLed = 52;
inline constexpr int kShowPairsDoneLed = 72;
inline constexpr int kShowRippleEndLed = 124;

// Scripted trail: frames 0-22 two columns crossing (k and 22 - k), 23-25
// dark, 26-49 each ring twice from the centre out, 50-51 dark.
inline constexpr std::size_t kTrailFrames = 52;
inline constexpr std::size_t kTrailFrameWidth = 12;
constexpr std::array<std::array<int, kTrailFrameWidth>, kTrailFrames> MakeTrailFrames() {
    std::array<std::array<int, kTrailFrameWidth>, kTrailFrames> frames{};
    for (auto& frame : frames) {
        frame.fill(kNoLed);
    }
    for (std::size_t k = 0; k < kColumns; ++k) {
        for (std::size_t r = 0; r < kRows; ++r) {
            frames[k][r] = kGrid[k][r];
            frames[k][kRows + r] = k == kColumns - 1 - k ? kNoLed : kGrid[kColumns - 1 - k][r];
        }
    }
    for (std::size_t f = 26; f < 50; ++f) {
        frames[f] = kRings[(f - 26) / 2];
    }
    return frames;
}
inline constexpr auto kTrail = MakeTrailFrames();

} // namespace holta::devices::kbgeometry
