#include "app/ThreadSlotTable.h"

#include <QLoggingCategory>

namespace holta::app {

Q_LOGGING_CATEGORY(lcThreads, "holta.threads")

ThreadSlotTable::~ThreadSlotTable() { StopAll(); }

void ThreadSlotTable::Install(std::size_t slot, std::unique_ptr<StoppableWorker> worker) {
    if (slot < kSlotCount) {
        m_slots[slot] = std::move(worker);
    }
}

std::vector<std::size_t> ThreadSlotTable::StopAll(std::chrono::milliseconds bound) {
    for (auto& worker : m_slots) {
        if (worker) {
            worker->RequestStop();
        }
    }
    std::vector<std::size_t> late;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (!m_slots[i]) {
            continue;
        }
        if (!m_slots[i]->Join(bound)) {
            // A worker without a stop path is a bug; waiting is still safer
            // than killing a thread that may hold a lock or a device.
            qCCritical(lcThreads) << "thread in slot" << i << "did not stop within" << bound.count() << "ms";
            late.push_back(i);
            m_slots[i]->JoinUnbounded();
        }
        m_slots[i].reset();
    }
    return late;
}

} // namespace holta::app
