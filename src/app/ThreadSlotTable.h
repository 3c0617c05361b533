#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace holta::app {

// A worker thread as the slot table stops it: first every worker is asked
// to stop, then each is waited for.
class StoppableWorker {
public:
    virtual ~StoppableWorker() = default;
    virtual void RequestStop() = 0;
    // True when the thread has ended within `bound` (and has been joined).
    [[nodiscard]] virtual bool Join(std::chrono::milliseconds bound) = 0;
    // Waits however long it takes; only for a worker that missed its bound.
    virtual void JoinUnbounded() = 0;
};

// The program's worker threads by slot: 0 discovery, 1 audio capture,
// 8 synchronised lighting; the other slots stay empty.
class ThreadSlotTable {
public:
    static constexpr std::size_t kSlotCount = 20;
    static constexpr std::size_t kDiscoverySlot = 0;
    static constexpr std::size_t kAudioSlot = 1;
    static constexpr std::size_t kSyncLightSlot = 8;
    static constexpr std::chrono::milliseconds kStopBound{1000};

    ThreadSlotTable() = default;
    ~ThreadSlotTable();
    ThreadSlotTable(const ThreadSlotTable&) = delete;
    ThreadSlotTable& operator=(const ThreadSlotTable&) = delete;

    void Install(std::size_t slot, std::unique_ptr<StoppableWorker> worker);
    bool Occupied(std::size_t slot) const { return slot < kSlotCount && m_slots[slot] != nullptr; }

    // Signals every slot, then waits for each up to `bound`. A worker that
    // misses its bound is reported and then waited for: threads are never
    // killed. Returns the slots that missed their bound. Empties the table.
    std::vector<std::size_t> StopAll(std::chrono::milliseconds bound = kStopBound);

private:
    std::array<std::unique_ptr<StoppableWorker>, kSlotCount> m_slots;
};

} // namespace holta::app
