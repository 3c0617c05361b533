#include "devices/mousepad/PadWaveStep.h"

namespace holta::devices {

namespace {
constexpr std::size_t kLedStride = 7;
constexpr std::size_t kPadCurveLength = 89;
} // namespace

void PadWaveStep::operator()(LightEffectState& state) const {
    const std::uint8_t level = Level(state.m_brightness);
    // The first LED's index is one past the counter; taken round the table,
    // so the counter's last value starts again at the table's first entry
    // instead of reading one entry beyond it.
    if (state.m_multiColour) {
        state.m_step = StepCounter(state.m_direction, kWheelSize, state.m_step, 1);
        std::size_t hue = (state.m_step + 1U) % kWheelSize;
        for (std::size_t i = 0; i < state.LedCount(); ++i) {
            state.Put(static_cast<int>(i), Wheel(hue), level);
            hue = (hue + kLedStride) % kWheelSize;
        }
        return;
    }
    // One colour: the pad reads only the first 89 entries of the curve (its
    // rise and the start of its fall); an index that passes them goes back
    // by 89, so the run of brightness repeats every 89 places.
    state.m_step = StepCounter(state.m_direction, kWaveSize, state.m_step, 1);
    std::size_t k = state.m_step + 1U;
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        if (k >= kPadCurveLength) {
            k -= kPadCurveLength;
        }
        state.Put(static_cast<int>(i), state.m_colour, Scaled(level, Wave(k)));
        k += kLedStride;
    }
}

} // namespace holta::devices
