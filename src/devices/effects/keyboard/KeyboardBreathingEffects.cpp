#include "devices/effects/PulseCurve.h"
#include "devices/effects/keyboard/KeyboardEffects.h"

namespace holta::devices {
namespace {

// Advances one key's breathing phase; at the end of a breath the key starts
// over with a new random hue. Phases at or past the end of the curve also
// start over, so no phase ever reads past it.
void Breathe(KeyboardEffectState& s, std::size_t led, std::uint8_t& phase, unsigned by) {
    const unsigned next = phase + by;
    if (next >= kPulseSize) {
        phase = 0;
        s.m_light.m_hue[led] = s.RandomHue();
    } else {
        phase = static_cast<std::uint8_t>(next);
    }
    s.Put(static_cast<int>(led), s.LedColourOf(led), Scaled(s.Level(), Pulse(phase)));
}

} // namespace

void FreeBreathStep::operator()(KeyboardEffectState& s) const {
    for (const auto led : kbgeometry::kSerpentine) {
        Breathe(s, led, s.m_light.m_intensity[led], 2);
    }
}

void SetBreathStep::operator()(KeyboardEffectState& s) const {
    for (const auto led : kbgeometry::kSerpentine) {
        Breathe(s, led, s.m_secondPhase[led], 1);
    }
}

} // namespace holta::devices
