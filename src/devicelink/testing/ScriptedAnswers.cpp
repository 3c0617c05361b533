#include "devicelink/testing/ScriptedAnswers.h"

namespace holta::hid {

namespace {
// A vendor collection with 63-byte input and output reports under ID 4.
constexpr std::uint8_t kCommandDescriptor[] = {
    0x06, 0x1C, 0xFF,  // Usage Page (0xFF1C)
    0x09, 0x92,        // Usage (0x92)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x04,        //   Report ID (4)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x3F,        //   Report Count (63)
    0x09, 0x01,        //   Usage (1)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0x09, 0x02,        //   Usage (2)
    0x91, 0x02,        //   Output (Data, Variable, Absolute)
    0xC0,              // End Collection
};
} // namespace

ScriptedAnswerTransport::ScriptedAnswerTransport(std::deque<std::vector<std::uint8_t>> reports)
    : m_reports(std::move(reports)) {}

bool ScriptedAnswerTransport::Enumerate(std::vector<HidInterface>& out) {
    out = {HidInterface{Path(), 0x320F, 0x5055, 1, 0, {}}};
    return true;
}

std::unique_ptr<HidConnection> ScriptedAnswerTransport::Open(const std::string& path, HidAccess /*access*/) {
    if (path != Path()) {
        return nullptr;
    }
    auto descriptor = ParseReportDescriptor(kCommandDescriptor);
    if (!descriptor) {
        return nullptr;
    }
    NodeInfo node{0x320F, 0x5055, 0x0100, 1, std::move(*descriptor)};
    return std::make_unique<HidConnection>(std::make_unique<ScriptedAnswerStream>(m_reports), std::move(node), 0);
}

bool ScriptedAnswerTransport::IsPresent(const std::string& path) { return path == Path(); }

} // namespace holta::hid
