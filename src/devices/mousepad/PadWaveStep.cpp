#include "devices/mousepad/PadWaveStep.h"

namespace holta::devices {

namespace {
constexpr std::size_t kLedStride = 7;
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
    state.m_step = StepCounter(state.m_direction, kWaveSize, state.m_step, 1);
    std::size_t k = (state.m_step + 1U) % kWaveSize;
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        state.Put(static_cast<int>(i), state.m_colour, Scaled(level, Wave(k)));
        k = (k + kLedStride) % kWaveSize;
    }
}

} // namespace holta::devices
