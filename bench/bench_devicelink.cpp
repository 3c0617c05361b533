// Throughput of the command link over the simulator and the idle cost of the
// discovery thread. Run: build/bench/bench_devicelink
#include "devicelink/channel/CommandChannel.h"
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "sim/SimTransport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace holta;

// Builds the default simulation and opens one record of the command channel on the path
// CollectionPath gives for the chosen node with argument 4: the receiver node and record, or the
// wired ones. Each benchmark in this file builds its own Link, so every run starts on fresh
// simulated memory.
struct Link {
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    link::CommandChannel channel;

    explicit Link(bool receiver) {
        auto& record = receiver ? channel.Receiver() : channel.Wired();
        const int node = receiver ? sim.keyboardReceiverNode : sim.keyboardNode;
        // A failed open aborts the whole process rather than skipping one benchmark, since no
        // benchmark here can run without an open record.
        if (!record.Open(*sim.transport, sim.transport->CollectionPath(node, 4))) {
            std::abort();
        }
        channel.SetConnected(true);
        // The mode follows the record opened above: 2 with the receiver record, 1 with the wired
        // one.
        channel.SetConnectionMode(receiver ? 2 : 1);
    }
};

void BM_ExchangeCommand(benchmark::State& state) {
    // range(0) chooses the path: 0 opens the wired record, any other value the receiver record.
    Link link(state.range(0) != 0);
    for (auto _ : state) {
        if (link.channel.HostLightControl() != link::kOk) {
            state.SkipWithError("exchange failed");
            break;
        }
        // Keep the firmware's frame log from growing without bound.
        if ((state.iterations() & 0x3FF) == 0) {
            // The mask 0x3FF clears only when the iteration count is a multiple of 1024 (0, 1024,
            // 2048, ...), so the clear's cost is spread thinly over the timed exchanges.
            link.sim.keyboard->ClearReceivedFrames();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "receiver" : "wired");
}
BENCHMARK(BM_ExchangeCommand)->Arg(0)->Arg(1);

void BM_ReadKeyTable(benchmark::State& state) {
    Link link(state.range(0) != 0);
    // The bytes-per-second figure below assumes this 512-byte buffer, so change both together.
    std::vector<std::uint8_t> table(512);
    for (auto _ : state) {
        if (link.channel.ReadKeyTable(table) != link::kOk) {
            state.SkipWithError("read failed");
            break;
        }
        // Here the frame log is cleared on every pass, inside the timed loop, so its cost is part
        // of each measured read.
        link.sim.keyboard->ClearReceivedFrames();
    }
    // The count is widened to 64 bits before the multiplication by 512.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 512);
    state.SetLabel(state.range(0) != 0 ? "receiver" : "wired");
}
BENCHMARK(BM_ReadKeyTable)->Arg(0)->Arg(1);

void BM_StreamLightFrame510(benchmark::State& state) {
    Link link(false);
    // A 510-byte frame with every byte 0x40; only the wired record is opened.
    std::vector<std::uint8_t> colours(510, 0x40);
    for (auto _ : state) {
        if (link.channel.StreamLightFrame(colours) != link::kOk) {
            state.SkipWithError("stream failed");
            break;
        }
        link.sim.keyboard->ClearReceivedFrames();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreamLightFrame510);

// Process CPU time counts every thread, including the discovery thread. For example, tv_sec 2 and
// tv_nsec 500000000 give 2.5 seconds.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Hides the transport's change notifications, so discovery falls back to
// polling every 100 ms: the comparison point for the idle figures.
class PollingOnly final : public hid::HidTransport {
public:
    // Holds only a reference, so the wrapped transport must outlive the wrapper; in
    // BM_DiscoveryIdle, sim is declared before the wrapper and is destroyed after it.
    explicit PollingOnly(hid::HidTransport& inner) : m_inner(inner) {}
    bool Enumerate(std::vector<hid::HidInterface>& out) override { return m_inner.Enumerate(out); }
    std::unique_ptr<hid::HidConnection> Open(const std::string& path, hid::HidAccess access) override {
        return m_inner.Open(path, access);
    }
    bool IsPresent(const std::string& path) override { return m_inner.IsPresent(path); }
    std::optional<std::string> CurrentInstance(const std::string& path) override {
        return m_inner.CurrentInstance(path);
    }

private:
    hid::HidTransport& m_inner;
};

// Discovery with every device of the default simulation attached, left idle:
// wakeups per second and CPU time of the whole process over the window.
void BM_DiscoveryIdle(benchmark::State& state) {
    // The window length in seconds comes from range(0), which is 10 in both registrations.
    const auto window = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
        PollingOnly polling(*sim.transport);
        // range(1) other than 0 routes discovery through the polling wrapper; 0 gives it the
        // simulator's own transport.
        hid::HidTransport& transport = state.range(1) != 0 ? static_cast<hid::HidTransport&>(polling) : *sim.transport;
        link::InterfaceSlotList slots;
        link::DeviceManager manager(transport, slots);
        manager.CreateStartupPages();
        link::Discovery discovery(transport, slots, manager);
        discovery.Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));   // first passes settle
        // Both wakeups and CPU time are sampled only after the settle delay, so the first
        // discovery passes are left out of the figures.
        const auto wakeupsBefore = discovery.Wakeups();
        const double cpuBefore = ProcessCpuSeconds();
        std::this_thread::sleep_for(window);
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const auto wakeups = discovery.Wakeups() - wakeupsBefore;
        // Discovery is stopped before its thread's results are turned into counters; the manager's
        // pages are read afterwards.
        discovery.Stop();
        // Wakeups are divided by the window length; for example, 50 wakeups in 10 s give 5 per
        // second.
        state.counters["wakeups_per_s"] = static_cast<double>(wakeups) / static_cast<double>(window.count());
        state.counters["cpu_ms"] = cpu * 1000.0;
        state.counters["attached_pages"] = static_cast<double>(manager.Pages().size());
        state.SetLabel(state.range(1) != 0 ? "100 ms polling" : "change events");
    }
}
// Each argument pair runs once, on real time, because most of each run is spent sleeping.
BENCHMARK(BM_DiscoveryIdle)->Args({10, 0})->Args({10, 1})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
