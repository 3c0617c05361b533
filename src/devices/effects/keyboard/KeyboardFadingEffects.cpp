/*
 * Steps for effects that light keys at full intensity and let them decay: key-press reaction,
 * random twinkles, two ripples, a scripted show, a serpentine fill and a scripted trail. Each step
 * first writes m_intensity, sometimes m_hue, then most fade every key with KeyFade and paint it
 * through PutFaded. The ripple effects keep their fronts in m_masks and reseed them once they
 * shrink to an edge bit. The show reuses m_phase as its act and m_step as the counter within the
 * act.
 */
#include "devices/effects/keyboard/KeyboardEffects.h"
#include "devices/effects/keyboard/KeyboardFade.h"
#include "devices/effects/keyboard/KeyboardRipple.h"

#include <algorithm>

namespace holta::devices {
namespace {

using namespace kbgeometry;

constexpr int kTwinklesPerStep = 6;
constexpr std::uint8_t kFillIntensity = 254;
constexpr std::uint8_t kSlowRippleColumn = 9;
// The bit of the last mask row, the bottom edge of a column.
constexpr std::uint8_t kBottomMaskBit = 1U << (kMaskRows - 1);

enum ShowAct : std::uint8_t { Frames = 0, Pairs = 1, Seed = 2, Ripple = 3, FadeOut = 4 };
constexpr std::uint8_t kPairSteps = 31;

// Sets a key to full intensity and, with multi-colour and randomHue, gives it a new random hue;
// LEDs outside the grid are ignored.
void Light(KeyboardEffectState& s, int led, bool randomHue) {
    if (led < 0 || static_cast<std::size_t>(led) >= kLedCount) {
        return;
    }
    const auto index = static_cast<std::size_t>(led);
    s.m_light.m_intensity[index] = 255;
    if (randomHue && s.m_light.m_multiColour) {
        s.m_light.m_hue[index] = s.RandomHue();
    }
}

// Decays before painting, so a key set to 255 this step is first shown at its first fade level,
// not at 255.
void FadeAndShow(KeyboardEffectState& s, std::size_t led) {
    auto& value = s.m_light.m_intensity[led];
    value = KeyFade(value, s.m_light.m_effect);
    s.PutFaded(led);
}

void FadeAndShowAll(KeyboardEffectState& s) {
    for (std::size_t led = 0; led < kLedCount; ++led) {
        FadeAndShow(s, led);
    }
}

void FadeAndShowSerpentine(KeyboardEffectState& s) {
    for (const auto led : kSerpentine) {
        FadeAndShow(s, led);
    }
}

// A column whose fronts have shrunk to exactly one edge bit starts a new
// ripple from that edge.
void ReseedAtEdge(KeyboardEffectState& s, std::size_t column, std::uint8_t bit) {
    // Only when the union of the four fronts is exactly that bit; the loop finds that bit's row
    // and seeds all four fronts there.
    if (s.m_masks.Column(column) == bit) {
        for (std::size_t row = 0; row < kMaskRows; ++row) {
            if (bit == (1U << row)) {
                s.m_masks.SetBit(column, row);
            }
        }
    }
}

// Runs the show one act per step: frames lit in order, then pairs, then, once a watched LED has
// faded out, a ripple that runs until its end LED is lit; the show starts over once that LED fades
// out.
void ShowStep(KeyboardEffectState& s) {
    auto& act = s.m_phase;
    auto& sub = s.m_light.m_step;
    const auto& intensity = s.m_light.m_intensity;
    switch (act) {
    case Frames:
        for (const int led : kShowFrames20[std::min<std::size_t>(sub, kShowFrames - 1)]) {
            Light(s, led, true);
        }
        if (++sub >= kShowFrames) {
            act = Pairs;
            sub = 0;
        }
        break;
    case Pairs:
        if (sub < kPairSteps) {
            // Each pair is lit for two steps: sub 0 and 1 light pair 0, sub 30 lights pair 15; the
            // index is also capped to stay in the table.
            for (const int led : kShowPairList[std::min<std::size_t>(sub / 2U, kShowPairs - 1)]) {
                Light(s, led, true);
            }
            ++sub;
        } else if (intensity[kShowPairsDoneLed] == 0) {
            act = Seed;
            sub = 0;
        }
        break;
    case Seed:
        // Fronts left over from the last show would otherwise wake up again.
        s.m_masks.Clear();
        SeedRipple{}(s, kShowRippleLed);
        act = Ripple;
        break;
    case Ripple:
        LightAndMoveRipple{}(s);
        // The fade runs after ShowStep, so 255 is seen only in the step where the ripple has just
        // lit this LED.
        if (intensity[kShowRippleEndLed] == 255) {
            act = FadeOut;
        }
        break;
    default:
        if (intensity[kShowRippleEndLed] == 0) {
            act = Frames;
            sub = 0;
        }
        break;
    }
}

} // namespace

// Held keys stay at full intensity, released keys decay until 0 and then return to None, and
// untouched keys are forced dark each step.
void ReactiveStep::operator()(KeyboardEffectState& s) const {
    for (std::size_t led = 0; led < kLedCount; ++led) {
        auto& value = s.m_light.m_intensity[led];
        switch (s.m_press[led]) {
        case KeyPress::Held:
            value = 255;
            break;
        case KeyPress::Released:
            value = KeyFade(value, s.m_light.m_effect);
            if (value == 0) {
                s.m_press[led] = KeyPress::None;
            }
            break;
        default:
            value = 0;
            break;
        }
        s.PutFaded(led);
    }
}

void TwinkleStep::operator()(KeyboardEffectState& s) const {
    // Picks come from the first kTwinkleCandidates serpentine entries and may repeat within a
    // step.
    std::uniform_int_distribution<std::size_t> pick(0, kTwinkleCandidates - 1);
    for (int i = 0; i < kTwinklesPerStep; ++i) {
        const auto led = kSerpentine[pick(s.m_random)];
        s.m_light.m_intensity[led] = 255;
        s.m_light.m_hue[led] = s.RandomHue();
    }
    FadeAndShowAll(s);
}

void SlowRippleStep::operator()(KeyboardEffectState& s) const {
    ReseedAtEdge(s, kSlowRippleColumn, 1U);
    ReseedAtEdge(s, kSlowRippleColumn, kBottomMaskBit);
    // m_phase counts 1, 2, so the ripple moves on every second step while keys fade every step.
    if (++s.m_phase > 1) {
        s.m_phase = 0;
        LightAndMoveRipple{}(s);
    }
    FadeAndShowAll(s);
}

void ScriptedShowStep::operator()(KeyboardEffectState& s) const {
    ShowStep(s);
    FadeAndShowAll(s);
}

void CornerRippleStep::operator()(KeyboardEffectState& s) const {
    ReseedAtEdge(s, 1, 1U);
    // Two opposite corners reseed: column 1 at row 0 and the last column at the last mask row.
    ReseedAtEdge(s, kColumns - 1, kBottomMaskBit);
    LightAndMoveRipple{}(s);
    FadeAndShowSerpentine(s);
}

void SerpentineFillStep::operator()(KeyboardEffectState& s) const {
    auto& counter = s.m_light.m_step;
    // Forward, keys are lit in kFillOrder and the step after the last one only resets the counter
    // to 0. Backward, a counter at 0 or out of range is set to kFillCount without lighting, and
    // each later step lights the entry below it.
    if (s.m_light.m_direction != 0) {
        if (counter < kFillCount) {
            s.m_light.m_intensity[kFillOrder[counter]] = kFillIntensity;
            ++counter;
        } else {
            counter = 0;
        }
    } else if (counter == 0 || counter > kFillCount) {
        counter = static_cast<std::uint8_t>(kFillCount);
    } else {
        --counter;
        s.m_light.m_intensity[kFillOrder[counter]] = kFillIntensity;
    }
    FadeAndShowSerpentine(s);
}

void ScriptedTrailStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    // The hue doubles as the trail's age: new keys get 0, each step adds 3, and it sticks at 255
    // past 252, so with multi-colour a key runs along the wheel and goes dark once past it.
    light.m_step = StepCounter(light.m_direction, kTrailFrames, light.m_step, 1);
    for (const int led : kTrail[light.m_step % kTrailFrames]) {
        if (led != kNoLed) {
            light.m_intensity[static_cast<std::size_t>(led)] = 255;
            light.m_hue[static_cast<std::size_t>(led)] = 0;
        }
    }
    const std::uint8_t level = s.Level();
    for (std::size_t led = 0; led < kLedCount; ++led) {
        auto& value = light.m_intensity[led];
        // Intensity drops by 5 a step and stops at 0 instead of wrapping.
        value = value > 5 ? static_cast<std::uint8_t>(value - 5) : 0;
        auto& hue = light.m_hue[led];
        hue = hue >= 252 ? 255 : static_cast<std::uint8_t>(hue + 3);
        if (!light.m_multiColour) {
            s.PutFaded(led);
        } else if (hue < kWheelSize) {
            s.Put(static_cast<int>(led), Wheel(hue), level);
        } else {
            // Past the end of the wheel the trail has burnt out.
            s.Put(static_cast<int>(led), Rgb{}, level);
        }
    }
}

} // namespace holta::devices
