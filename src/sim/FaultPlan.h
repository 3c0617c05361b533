#pragma once

#include "sim/SimFaults.h"

#include <cstdint>
#include <vector>

namespace holta::sim {

// The faults injected into one firmware and how many matching frames each has
// seen. A fault that is not repeated is forgotten once it has fired.
class FaultPlan {
public:
    void Add(const SimFault& fault);
    void Clear();

    // Counts a well-formed frame with command `code` against every fault and
    // returns those that fire on it.
    std::vector<SimFault> OnFrame(std::uint8_t code);

private:
    struct Armed {
        SimFault fault;
        int seen = 0;
    };
    std::vector<Armed> m_armed;
};

} // namespace holta::sim
