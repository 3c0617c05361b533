/*
 * Picks a key's decay step by effect: the audio effect uses a local ladder, all others the shared
 * FadeIntensity.
 */
#include "devices/effects/keyboard/KeyboardFade.h"

#include "devices/effects/LightEffectState.h"

namespace holta::devices {
namespace {

// Each band subtracts less than its lower bound, so the byte never wraps: 0xC0 minus 45 is 147,
// and 1 steps to 0.
std::uint8_t AudioFade(std::uint8_t value) {
    auto less = [value](int by) { return static_cast<std::uint8_t>(value - by); };
    if (value >= 0xC0) {
        return less(45);
    }
    if (value >= 0x80) {
        return less(35);
    }
    if (value >= 0x60) {
        return less(30);
    }
    if (value >= 0x40) {
        return less(25);
    }
    if (value >= 0x20) {
        return less(20);
    }
    if (value >= 0x10) {
        return less(10);
    }
    if (value >= 0x08) {
        return less(5);
    }
    return value > 0 ? less(1) : value;
}

} // namespace

std::uint8_t KeyFade(std::uint8_t value, std::uint8_t effect) {
    return effect == kAudioEffect ? AudioFade(value) : FadeIntensity(value, effect);
}

} // namespace holta::devices
