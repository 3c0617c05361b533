/*
 * Grows ripple fronts over the key grid. Seeding sets a bit at the LED's cell. Each ripple step
 * lights the LEDs under set bits, then moves the four direction masks one cell on, so the lit
 * diamond spreads from the seed.
 */
#include "devices/effects/keyboard/KeyboardRipple.h"

namespace holta::devices {
namespace {

using namespace kbgeometry;

// Seven row bits: the six key rows plus the hidden row below them.
constexpr std::uint8_t kRowMask = (1U << kMaskRows) - 1U;

using Mask = std::array<std::uint8_t, kColumns>;

// Every bit moves one row up (or down) in its column and is copied, at its old
// row, into the neighbouring column on the front's side.
Mask Moved(const Mask& mask, bool up, bool right) {
    Mask out{};
    for (std::size_t c = 0; c < kColumns; ++c) {
        const unsigned bits = mask[c];
        // Bit r is row r, top first, so up shifts right; a bit moved below the hidden row drops
        // out. An up-right bit at column 5 row 3 becomes column 5 row 2 and column 6 row 3.
        out[c] |= static_cast<std::uint8_t>((up ? bits >> 1U : bits << 1U) & kRowMask);
        if (right && c + 1 < kColumns) {
            out[c + 1] |= static_cast<std::uint8_t>(bits);
        } else if (!right && c > 0) {
            out[c - 1] |= static_cast<std::uint8_t>(bits);
        }
    }
    return out;
}

} // namespace

void SeedRipple::operator()(KeyboardEffectState& state, int led) const {
    if (const auto cell = FindCell(led)) {
        state.m_masks.SetBit(cell->m_column, cell->m_row);
    }
}

void LightAndMoveRipple::operator()(KeyboardEffectState& state) const {
    auto& masks = state.m_masks;
    for (std::size_t c = 0; c < kColumns; ++c) {
        const std::uint8_t bits = masks.Column(c);
        for (std::size_t r = 0; r < kRows; ++r) {
            const int led = LedAt(c, r);
            // Bits on the hidden row or on an empty grid cell light nothing.
            if ((bits & (1U << r)) == 0 || led == kNoLed) {
                continue;
            }
            const auto index = static_cast<std::size_t>(led);
            state.m_light.m_intensity[index] = 255;
            if (state.m_light.m_multiColour) {
                state.m_light.m_hue[index] = state.RandomHue();
            }
        }
    }
    masks.m_upLeft = Moved(masks.m_upLeft, true, false);
    masks.m_upRight = Moved(masks.m_upRight, true, true);
    masks.m_downRight = Moved(masks.m_downRight, false, true);
    masks.m_downLeft = Moved(masks.m_downLeft, false, false);
}

} // namespace holta::devices
