/*
 * Keeps a count of matching frames for each injected fault and reports which faults are due.
 * OnFrame must see every well-formed frame for the counts to hold.
 */
#include "sim/FaultPlan.h"

#include <algorithm>

namespace holta::sim {

void FaultPlan::Add(const SimFault& fault) {
    SimFault f = fault;
    f.onFrame = std::max(f.onFrame, 1);   // frames are counted from 1
    m_armed.push_back({f, 0});
}

void FaultPlan::Clear() { m_armed.clear(); }

std::vector<SimFault> FaultPlan::OnFrame(std::uint8_t code) {
    std::vector<SimFault> fired;
    for (Armed& a : m_armed) {
        if (a.fault.command != 0 && a.fault.command != code) {
            continue;
        }
        ++a.seen;
        // With onFrame 3, a fault fires on the third matching frame; if it repeats, it also fires
        // on every matching frame after that.
        if (a.seen == a.fault.onFrame || (a.fault.repeat && a.seen > a.fault.onFrame)) {
            fired.push_back(a.fault);
        }
    }
    std::erase_if(m_armed, [](const Armed& a) { return !a.fault.repeat && a.seen >= a.fault.onFrame; });
    return fired;
}

} // namespace holta::sim
