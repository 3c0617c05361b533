#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace holta::sim {

// What the simulated devices hold when they leave the factory. Exposed so that
// host-side tests can say where a key or an LED must end up.

using KeyCodeBytes = std::array<std::uint8_t, 3>;

inline constexpr std::size_t kKeyboardKeyCount = 170;
inline constexpr std::size_t kMouseKeyCount = 16;
inline constexpr std::size_t kMouseButtonCount = 11;
inline constexpr std::uint8_t kNoLed = 0xFF;

// The code the page layout shows at `layoutPosition` (0-169) by default.
KeyCodeBytes KeyboardDefaultCode(std::size_t layoutPosition);

// The keyboard's own key position of the key the page layout shows at
// `layoutPosition`. A fixed permutation of 0-169, deliberately not the
// identity, so that hosts must build their position map from the key table.
std::size_t KeyboardPositionOfLayout(std::size_t layoutPosition);

// The LED wired to keyboard key position `keyboardPosition`; kNoLed beyond
// the key count. Another permutation, unrelated to the one above.
std::uint8_t KeyboardLedOfPosition(std::size_t keyboardPosition);

// The factory code of mouse UI button `button` (0-10) and the key position
// of the mouse that holds it.
KeyCodeBytes MouseButtonCode(std::size_t button);
std::size_t MousePositionOfButton(std::size_t button);

} // namespace holta::sim
