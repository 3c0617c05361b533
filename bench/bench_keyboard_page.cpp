// The keyboard page over the simulator: read-all and profile download as the
// page runs them on its command worker, and the light thread: frames per
// second it delivers to the keyboard with the streamed effect, preview passes
// per second for a device-run effect, and the CPU each costs.
// Run: build-bench/bench/bench_keyboard_page
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "devices/keyboard/CQuillonKeyboardDevice.h"
#include "sim/SimTransport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace holta;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct PageRig {
    QTemporaryDir userData;
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    link::InterfaceSlotList slotList;
    link::DeviceManager manager{*sim.transport, slotList};
    std::unique_ptr<link::Discovery> discovery;
    std::unique_ptr<devices::CQuillonKeyboardDevice> page;

    explicit PageRig(bool receiver) {
        if (receiver) {
            sim.transport->Unplug(sim.keyboardNode);
        }
        manager.CreateStartupPages();
        discovery = std::make_unique<link::Discovery>(*sim.transport, slotList, manager);
        [[maybe_unused]] const bool settled = discovery->RunOnce();
        for (link::DevicePageRecord* record : manager.Pages()) {
            if (link::IsKeyboardKind(record->kind) && record->channel.IsConnected()) {
                record->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
                page = std::make_unique<devices::CQuillonKeyboardDevice>(
                    *record, store::DataFolders(HOLTA_DATA_DIR "/DefaultData", userData.path().toStdString(),
                                                userData.filePath(QStringLiteral("config")).toStdString()));
            }
        }
        if (!page) {
            std::abort();
        }
        page->LoadProfile(std::filesystem::path(userData.path().toStdString()) / "keyboard" / "bench.Json");
    }
    ~PageRig() { page.reset(); }
    // Waits for the worker's result without polling, so the time measured is
    // the device work and not a poll interval.
    bool WaitIdle() const {
        if (page->IsBusy()) {
            QEventLoop loop;
            QObject::connect(page.get(), &devices::CQuillonUSBDevice::busyChanged, &loop, [&loop](bool busy) {
                if (!busy) {
                    loop.quit();
                }
            });
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return !page->IsBusy();
    }
};

void BM_PageReadAll(benchmark::State& state) {
    PageRig rig(state.range(0) != 0);
    for (auto _ : state) {
        rig.page->ReadAllFromDevice();
        if (!rig.WaitIdle()) {
            state.SkipWithError("read-all did not end");
            break;
        }
        rig.sim.keyboard->ClearReceivedFrames();
    }
    state.SetLabel(state.range(0) != 0 ? "receiver" : "wired");
}
BENCHMARK(BM_PageReadAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageProfileDownload(benchmark::State& state) {
    PageRig rig(state.range(0) != 0);
    rig.page->ReadAllFromDevice();
    rig.WaitIdle();
    for (auto _ : state) {
        int result = 0;
        rig.page->DownloadProfile([&result](int r, int) { result = r; });
        if (!rig.WaitIdle() || result != link::kOk) {
            state.SkipWithError("download failed");
            break;
        }
        rig.sim.keyboard->ClearReceivedFrames();
    }
    state.SetLabel(state.range(0) != 0 ? "receiver" : "wired");
}
BENCHMARK(BM_PageProfileDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the light thread for two seconds with effect `range(0)`.
void BM_LightThread(benchmark::State& state) {
    const auto effect = static_cast<std::uint8_t>(state.range(0));
    PageRig rig(false);
    rig.page->ReadAllFromDevice();
    rig.WaitIdle();
    rig.page->show();
    store::LightInfoRecord light = rig.page->LightInfo();
    light.selectItem = effect;
    light.speed = 4;
    light.light = 4;
    rig.page->ApplyLightInfo(light);
    const std::array<std::int32_t, 6> hostColour{255, 64, 0, 0, 0, 0};
    rig.page->SetHostValues(hostColour);
    rig.WaitIdle();
    // The device list entry shows the LED colours every 5 ms; count the
    // passes that had something new to draw.
    int previews = 0;
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, [&] { previews += rig.page->SendLightFrame() ? 1 : 0; });
    repaint.start(5);
    double frames = 0;
    double cpu = 0;
    double seconds = 0;
    for (auto _ : state) {
        rig.sim.keyboard->ClearReceivedFrames();
        const double cpuBefore = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        QTest::qWait(2000);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ProcessCpuSeconds() - cpuBefore;
        int lightFrames = 0;
        for (const auto& f : rig.sim.keyboard->ReceivedFrames()) {
            // A 510-byte frame goes as 10 packets; the first has offset 0 (bytes 5-6).
            lightFrames += f[3] == 0x12 && f[5] == 0 && f[6] == 0 ? 1 : 0;
        }
        frames += lightFrames;
    }
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["cpu_percent"] = 100.0 * cpu / seconds;
    state.counters["preview_updates_per_s"] = previews / seconds;
    state.SetLabel(effect == 30 ? "streamed to the keyboard" : "preview only");
}
BENCHMARK(BM_LightThread)->Arg(30)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
