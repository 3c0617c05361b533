// Start-up of the program with the simulated devices: time from building the
// application to the first shown window, and resident memory afterwards.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_startup
#include "app/Application.h"
#include "shell/ui/UiLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Finds the VmRSS line, whose value is in kB, and converts it to MB; for example, "VmRSS: 204800
// kB" gives 200. std::stod skips the leading spaces and stops at " kB". Returns 0 when no such
// line exists.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

void BM_StartToShownWindow(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir folder;
        holta::app::AppOptions options;
        options.simulate = true;
        QElapsedTimer clock;
        clock.start();
        holta::app::Application app(options, folder.path());
        if (!app.Start()) {
            state.SkipWithError("start failed");
            break;
        }
        // Spins the event loop, at most 5 ms per call, until the window is shown with 4 devices
        // visible; there is no timeout.
        while (!(app.Window()->isVisible() && app.Window()->VisibleDeviceCount() == 4)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // With manual time, only construction up to the shown window is recorded; the rss reading,
        // shutdown and the removal of the temporary folder are left out.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        state.counters["rss_mb"] = ResidentMegabytes();
        app.Shutdown();
    }
}
BENCHMARK(BM_StartToShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // An offscreen platform is set only when the caller has chosen none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QElapsedTimer process;
    process.start();
    QApplication qtApp(argc, argv);
    holta::shell::UiLoader::SetSkinFolder(QStringLiteral(HOLTA_SKIN_DIR));
    // Prints how long the process took to reach a ready QApplication, measured before any
    // benchmark runs.
    std::printf("QApplication ready after %lld ms\n", static_cast<long long>(process.elapsed()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
