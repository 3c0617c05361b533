#pragma once

#include "devices/effects/keyboard/KeyboardEffectState.h"

namespace holta::devices {

// One step of each keyboard effect. Each writes the LED colours of the state;
// the settings in the state are already clamped.

// Patterns painted straight from the counters (KeyboardPatternEffects.cpp).
// Effect 1.
struct ColumnWaveStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 2.
struct ColumnGradientStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 3.
struct SerpentineWaveStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 5.
struct ColumnBreathStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 6.
struct StaticStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 11.
struct HueDriftStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 12.
struct RowWaveStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 17.
struct VariantColourStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 18.
struct RingRainbowStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 20.
struct CustomColourStep {
    void operator()(KeyboardEffectState& s) const;
};

// Whole-keyboard effects shared with the other lighted devices (KeyboardHostEffects.cpp).
// Effect 4.
struct WheelSweepStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 23.
struct BlinkStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 26.
struct FourColourBreathStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 27.
struct FourColourBlinkStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 28.
struct OffStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 30.
struct HostColourStep {
    void operator()(KeyboardEffectState& s) const;
};

// Effects that light single keys and let them fade (KeyboardFadingEffects.cpp).
// Effects 7, 8, 9 and 25.
struct ReactiveStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 10.
struct TwinkleStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 13.
struct SlowRippleStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 14.
struct ScriptedShowStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 16.
struct CornerRippleStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 21.
struct SerpentineFillStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 24.
struct ScriptedTrailStep {
    void operator()(KeyboardEffectState& s) const;
};

// Keys breathing each on its own phase (KeyboardBreathingEffects.cpp).
// Effect 15.
struct FreeBreathStep {
    void operator()(KeyboardEffectState& s) const;
};
// Effect 22.
struct SetBreathStep {
    void operator()(KeyboardEffectState& s) const;
};

// Audio-reactive rendering in the style of the audio-light record (KeyboardAudioEffects.cpp).
// Effect 29.
struct AudioStep {
    void operator()(KeyboardEffectState& s) const;
};

// Four fixed colours of the four-colour effects.
inline constexpr std::array<Rgb, 4> kFourColours{{{0, 255, 180}, {0, 255, 0}, {255, 255, 255}, {255, 0, 0}}};

} // namespace holta::devices
