#pragma once

#include <array>

namespace holta::shell {

// The DPI values a window may take; anything else falls back to 96.
inline constexpr std::array<int, 7> kWindowDpis{48, 72, 96, 120, 144, 168, 192};
inline constexpr int kDefaultWindowDpi = 96;

[[nodiscard]] constexpr bool IsValidWindowDpi(int dpi) {
    for (const int allowed : kWindowDpis) {
        if (allowed == dpi) {
            return true;
        }
    }
    return false;
}

} // namespace holta::shell
