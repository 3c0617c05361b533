#pragma once

#include "devicelink/hid/HidTransport.h"

#include <cstdint>
#include <algorithm>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace holta::hid {

// A node that accepts every write and answers reads from a fixed list of
// reports, then times out at once. Feeds arbitrary answer bytes (fuzzing,
// robustness tests) to the real command code.
class ScriptedAnswerStream final : public RawHidStream {
public:
    explicit ScriptedAnswerStream(std::deque<std::vector<std::uint8_t>> reports) : m_reports(std::move(reports)) {}

    IoResult Read(std::span<std::uint8_t> buffer, int /*timeoutMs*/) override {
        if (m_cancelled) {
            return {IoStatus::Cancelled, 0, 0};
        }
        if (m_reports.empty()) {
            return {IoStatus::Timeout, 0, 0};
        }
        const std::vector<std::uint8_t> report = std::move(m_reports.front());
        m_reports.pop_front();
        const std::size_t n = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), n, buffer.begin());
        return {IoStatus::Ok, n, 0};
    }
    IoResult Write(std::span<const std::uint8_t> report, int /*timeoutMs*/) override {
        if (m_cancelled) {
            return {IoStatus::Cancelled, 0, 0};
        }
        return {IoStatus::Ok, report.size(), 0};
    }
    void Cancel() override { m_cancelled = true; }

private:
    std::deque<std::vector<std::uint8_t>> m_reports;
    bool m_cancelled = false;
};

// A transport with one command collection (report ID 4) whose answers come
// from the given list.
class ScriptedAnswerTransport final : public HidTransport {
public:
    explicit ScriptedAnswerTransport(std::deque<std::vector<std::uint8_t>> reports);
    bool Enumerate(std::vector<HidInterface>& out) override;
    std::unique_ptr<HidConnection> Open(const std::string& path, HidAccess access) override;
    bool IsPresent(const std::string& path) override;
    static const char* Path() { return "scripted?vid_320f&pid_5055&mi_01&col00"; }

private:
    std::deque<std::vector<std::uint8_t>> m_reports;
};

} // namespace holta::hid
