// Stored data: load and save of a full keyboard profile, and the macro area
// image. Run: build/bench/bench_store
#include "store/KeyboardProfile.h"
#include "store/MacroStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace holta::store;

// Each instance gets its own folder with a random suffix; removal takes an error_code, so the
// destructor does not throw when removal fails.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("holta-bench-" + std::to_string(std::random_device{}()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

fs::path ShippedKeyboardProfile() { return fs::path(HOLTA_DATA_DIR) / "DefaultData" / "keyboard.Json"; }

// A keyboard profile with the shipped 170 keys and per-key colours in 8 groups.
fs::path PrepareProfile(const fs::path& folder) {
    // Starts from a copy of the shipped profile and writes 8 colour groups of 170 entries each. In
    // group 2, entry 10 is {10, 60, 245, 255}; group * 30 is at most 210 and 255 - i at least 86,
    // so every value fits in a byte.
    const fs::path file = folder / "bench-profile.Json";
    fs::copy_file(ShippedKeyboardProfile(), file, fs::copy_options::overwrite_existing);
    CKeyboardProfiledata profile;
    profile.SetDefaultProfilePath(ShippedKeyboardProfile());
    profile.SetProfilePath(file);
    // The load result is not checked; the save below is, and a failed save aborts.
    [[maybe_unused]] const auto loaded = profile.LoadProfile(file);
    for (int group = 0; group < 8; ++group) {
        std::vector<CustomColour> colours(170);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(group * 30),
                          static_cast<std::uint8_t>(255 - i), 255};
        }
        profile.WriteCustomColours(group, colours);
    }
    if (!profile.SaveProfile()) {
        std::abort();
    }
    return file;
}

void BM_KeyboardProfileLoadAndSave(benchmark::State& state) {
    TempFolder folder;
    const fs::path file = PrepareProfile(folder.path);
    // The file size is recorded once, before timing, from the prepared file.
    state.counters["file_kb"] = static_cast<double>(fs::file_size(file)) / 1024.0;
    for (auto _ : state) {
        // A fresh profile object on every pass, so each iteration times a full load, a key-list
        // read and write-back, and a save.
        CKeyboardProfiledata profile;
        profile.SetDefaultProfilePath(ShippedKeyboardProfile());
        profile.SetProfilePath(file);
        benchmark::DoNotOptimize(profile.LoadProfile(file));
        auto keys = profile.ReadKeyList();
        profile.WriteKeyList(keys);
        if (!profile.SaveProfile()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_KeyboardProfileLoadAndSave)->Unit(benchmark::kMillisecond);

// Save alone: the part the user waits for after each change.
void BM_KeyboardProfileSave(benchmark::State& state) {
    TempFolder folder;
    const fs::path file = PrepareProfile(folder.path);
    CKeyboardProfiledata profile;
    profile.SetDefaultProfilePath(ShippedKeyboardProfile());
    profile.SetProfilePath(file);
    // Loaded once outside the loop, so each pass saves the same content again.
    benchmark::DoNotOptimize(profile.LoadProfile(file));
    for (auto _ : state) {
        if (!profile.SaveProfile()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_KeyboardProfileSave)->Unit(benchmark::kMillisecond);

void BM_BuildMacroImage40x100(benchmark::State& state) {
    TempFolder folder;
    CMacroStore store(folder.path);
    std::vector<int> numbers;
    // Forty macros of 100 events each; the second field cycles through 4 to 29, the third
    // alternates true and false, and the fourth runs from 10 to 109.
    for (int m = 0; m < 40; ++m) {
        const auto index = store.NewMacro();
        std::vector<MacroEvent> events(100);
        for (std::size_t i = 0; i < events.size(); ++i) {
            events[i] = {10, static_cast<std::uint8_t>(4 + i % 26), i % 2 == 0, static_cast<std::uint32_t>(10 + i)};
        }
        // A failed setup returns before the timed loop is ever entered.
        if (!index || !store.SaveMacro(*index, events)) {
            state.SkipWithError("macro setup failed");
            return;
        }
        numbers.push_back(*index);
    }
    for (auto _ : state) {
        // The size limit passed is 64 * 1024 - 1, that is 65535.
        const MacroImage image = store.BuildMacroImage(numbers, 64 * 1024 - 1);
        benchmark::DoNotOptimize(image.bytes.data());
        state.counters["image_bytes"] = static_cast<double>(image.bytes.size());
    }
}
BENCHMARK(BM_BuildMacroImage40x100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
