/*
 * Tests of ThreadSlotTable::StopAll. Readers blocked in endless reads on simulated devices are
 * woken by closing their device record and then joined, and their slots are freed. A worker that
 * misses the join bound is reported by its slot number and is still joined without bound.
 */
#include "app/ThreadSlotTable.h"
#include "devicelink/hid/HidDevice.h"
#include "support/SimFixture.h"

#include <atomic>
#include <thread>

namespace holta::app {
namespace {

// A reader blocked without time-out on a device's event interface, stopped
// the way device pages stop theirs: closing the record wakes the read.
class BlockedReader final : public StoppableWorker {
public:
    BlockedReader(hid::HidTransport& transport, const std::string& path) {
        EXPECT_TRUE(m_record.Open(transport, path));
        // The thread starts only after Open, so its first read uses an open record.
        m_thread = std::thread([this] {
            std::array<std::uint8_t, 64> report{};
            std::size_t n = 0;
            // The loop ends only when ReadReport returns false, as it does after Close.
            while (m_record.ReadReport(report, &n, hid::kInfiniteTimeout)) {
            }
            // Set by the worker thread and polled by Join, which is why it is atomic.
            m_done = true;
        });
    }
    ~BlockedReader() override { JoinUnbounded(); }
    void RequestStop() override { m_record.Close(); }
    // Polls every millisecond until the thread is done or the bound passes. It joins only a
    // finished thread, so it never blocks past the bound.
    bool Join(std::chrono::milliseconds bound) override {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!m_done && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!m_done) {
            return false;
        }
        JoinUnbounded();
        return true;
    }
    void JoinUnbounded() override {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    hid::HidDevice m_record;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A worker that ignores the stop request for a while: a bug the table reports.
class SlowToStop final : public StoppableWorker {
public:
    // The worker counts as stopped only 150 ms after the request.
    void RequestStop() override { m_stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(150); }
    bool Join(std::chrono::milliseconds bound) override {
        // Sleeps the whole bound, then reports whether the deadline has passed. With a 50 ms bound
        // this returns false.
        std::this_thread::sleep_for(bound);
        return std::chrono::steady_clock::now() >= m_stopAt;
    }
    void JoinUnbounded() override { m_joinedLate = true; }
    // Static, so the test can read it after the table has destroyed the worker.
    static inline bool m_joinedLate = false;

private:
    std::chrono::steady_clock::time_point m_stopAt;
};

using ThreadSlots = test::SimFixture;

TEST_F(ThreadSlots, StopWakesWorkersBlockedInReads) {
    ThreadSlotTable table;
    table.Install(0, std::make_unique<BlockedReader>(*sim.transport, EventPath(sim.keyboardNode)));
    table.Install(8, std::make_unique<BlockedReader>(*sim.transport, EventPath(sim.mouseNode)));
    // Gives both threads time to enter their blocking reads before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(table.StopAll().empty());
    EXPECT_FALSE(table.Occupied(0));
    EXPECT_FALSE(table.Occupied(8));
}

TEST(ThreadSlotTable, WorkerMissingItsBoundIsReportedAndStillJoined) {
    ThreadSlotTable table;
    table.Install(1, std::make_unique<SlowToStop>());
    const auto late = table.StopAll(std::chrono::milliseconds(50));
    // StopAll returns the slot numbers of workers that missed the bound.
    EXPECT_EQ(late, std::vector<std::size_t>{1});
    EXPECT_TRUE(SlowToStop::m_joinedLate);
}

} // namespace
} // namespace holta::app
