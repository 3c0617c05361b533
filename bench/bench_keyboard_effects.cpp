// CPU cost of one keyboard effect step plus the compose the light thread does
// after it (the 170 LED colours packed for the light buttons, and for the
// host-drawn effects the light frame). Run: build/bench/bench_keyboard_effects
#include "devices/effects/keyboard/KeyboardLightEngine.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

using namespace holta::devices;

KeyboardLedMap IdentityMap() {
    KeyboardLedMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<std::uint8_t>(i);
    }
    return map;
}

// What the page copies into its light buttons: one 32-bit entry per LED.
std::array<std::uint32_t, kbgeometry::kLedCount> Compose(const KeyboardLightEngine& engine) {
    std::array<std::uint32_t, kbgeometry::kLedCount> out{};
    const auto leds = engine.Leds();
    for (std::size_t i = 0; i < leds.size(); ++i) {
        out[i] = std::uint32_t{leds[i].m_red} | (std::uint32_t{leds[i].m_green} << 8U) |
                 (std::uint32_t{leds[i].m_blue} << 16U) | (std::uint32_t{leds[i].m_brightness} << 24U);
    }
    return out;
}

KeyboardLightEngine Engine(std::uint8_t effect, std::uint8_t audioMode = 0) {
    KeyboardLightEngine engine(kbgeometry::kLedCount, IdentityMap());
    holta::store::AudioLightRecord audio;
    audio.audioMode = audioMode;
    audio.sevenColor = 1;
    engine.SetAudioLight(audio);
    holta::store::LightInfoRecord light;
    light.selectItem = effect;
    light.light = 4;
    light.speed = 4;
    light.fx = 1;
    light.multiColor = 1;
    engine.Select(light);
    return engine;
}

// range(0): effect number.
void BM_KeyboardEffectStep(benchmark::State& state) {
    auto engine = Engine(static_cast<std::uint8_t>(state.range(0)));
    std::int64_t now = 0;
    for (auto _ : state) {
        engine.Step(now += 16);
        benchmark::DoNotOptimize(Compose(engine));
    }
}
BENCHMARK(BM_KeyboardEffectStep)
    ->ArgName("effect")
    ->Arg(1)   // column wave
    ->Arg(3)   // serpentine wave
    ->Arg(6)   // static rings
    ->Arg(10)  // twinkle
    ->Arg(14)  // scripted show with ripples
    ->Arg(15)  // free breathing
    ->Arg(24); // scripted trail

// Audio-reactive styles with a fresh level block each step, plus the frame
// sent to the keyboard. range(0): audio style.
void BM_KeyboardAudioStepAndFrame(benchmark::State& state) {
    auto engine = Engine(29, static_cast<std::uint8_t>(state.range(0)));
    std::array<std::int32_t, kAudioBands> bands{};
    std::int32_t level = 0;
    for (auto _ : state) {
        for (auto& b : bands) {
            b = level = (level + 337) % 2400;
        }
        engine.SetAudioLevels(bands);
        engine.Step(0);
        benchmark::DoNotOptimize(Compose(engine));
        benchmark::DoNotOptimize(engine.Frame());
    }
}
BENCHMARK(BM_KeyboardAudioStepAndFrame)->ArgName("style")->DenseRange(0, 6);

// Host colour: the effect that streams at every pass.
void BM_KeyboardHostColourPass(benchmark::State& state) {
    auto engine = Engine(30);
    std::array<std::int32_t, 6> values{};
    for (auto _ : state) {
        ++values[0];
        engine.SetHostValues(values);
        benchmark::DoNotOptimize(engine.Advance(0));
        benchmark::DoNotOptimize(Compose(engine));
        benchmark::DoNotOptimize(engine.Frame());
    }
}
BENCHMARK(BM_KeyboardHostColourPass);

} // namespace

BENCHMARK_MAIN();
