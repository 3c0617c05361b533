// The keyboard over the simulator: a full read-all and a full download of
// the default profile's keys, settings and colours, wired and through the
// receiver. Run: build/bench/bench_keyboard
#include "devicelink/sequences/ReadSequences.h"
#include "devices/keyboard/KeyColours.h"
#include "devices/keyboard/KeyboardDownloads.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "sim/SimTransport.h"
#include "store/KeyboardProfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace holta;

// Opens either the receiver or the wired record on the simulated keyboard and marks the channel
// connected, with mode 2 or 1 to match. A failed open aborts the process.
struct KeyboardLink {
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    link::CommandChannel channel;

    explicit KeyboardLink(bool receiver) {
        const int node = receiver ? sim.keyboardReceiverNode : sim.keyboardNode;
        const std::string path = sim.transport->CollectionPath(node, 4);
        auto& record = receiver ? channel.Receiver() : channel.Wired();
        if (!record.Open(*sim.transport, path)) {
            std::abort();
        }
        channel.SetConnected(true);
        channel.SetConnectionMode(receiver ? 2 : 1);
    }
};

void BM_KeyboardReadAll(benchmark::State& state) {
    KeyboardLink link(state.range(0) != 0);
    for (auto _ : state) {
        // Each pass does a complete read with device kind 1. The frame log is cleared afterwards
        // so it stays small across iterations.
        const auto read = link::ReadAll(link.channel, 1);
        if (read.result != link::kOk) {
            state.SkipWithError("read-all failed");
            break;
        }
        link.sim.keyboard->ClearReceivedFrames();
    }
    state.SetLabel(state.range(0) != 0 ? "receiver" : "wired");
}
BENCHMARK(BM_KeyboardReadAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KeyboardProfileDownload(benchmark::State& state) {
    KeyboardLink link(state.range(0) != 0);
    // The shipped profile is copied into a temporary folder, so any save made during the run
    // writes to the copy and not to the data folder.
    const std::filesystem::path shipped = std::filesystem::path(HOLTA_DATA_DIR) / "DefaultData" / "keyboard.Json";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "holta-bench-keyboard";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "profile.Json";
    // overwrite_existing lets a copy left behind by an earlier run be replaced instead of making
    // copy_file throw.
    std::filesystem::copy_file(shipped, file, std::filesystem::copy_options::overwrite_existing);
    store::CKeyboardProfiledata profile;
    profile.SetDefaultProfilePath(shipped);
    profile.SetProfilePath(file);
    benchmark::DoNotOptimize(profile.LoadProfile(file));
    const auto keys = profile.ReadKeyList();
    const devices::KeyboardSettings settings{profile.ReadLightInfo(), profile.ReadKeyboardSystem()};
    // Reads custom colours with arguments 0 and 170.
    const auto colours = profile.ReadCustomColours(0, 170);
    const store::CMacroStore macros(folder);
    // Thirty-one mode codes, all set to 1.
    const std::vector<std::uint8_t> modeCodes(31, 1);
    // One read before timing supplies the maps, the key table and info[5], so the timed loop
    // measures only the three downloads.
    const auto read = link::ReadAll(link.channel, 1);
    const devices::KeyboardMaps maps = devices::BuildKeyboardMaps(read);
    for (auto _ : state) {
        const auto keysResult = devices::DownloadKeyAssignments(link.channel, maps, read.keyTable, keys, macros);
        const int settingsResult = devices::DownloadSettings(link.channel, settings, 0, modeCodes);
        const int coloursResult = devices::WriteKeyColours(link.channel, maps, read.info[5], colours, 0);
        // A failure in any one of the three steps skips the benchmark.
        if (keysResult.result != link::kOk || settingsResult != link::kOk || coloursResult != link::kOk) {
            state.SkipWithError("download failed");
            break;
        }
        link.sim.keyboard->ClearReceivedFrames();
    }
    state.SetLabel(state.range(0) != 0 ? "receiver" : "wired");
    // Reached after a break as well, so the temporary folder, which also backs the macro store, is
    // removed in both cases.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyboardProfileDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
