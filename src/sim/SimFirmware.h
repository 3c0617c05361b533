#pragma once

#include "sim/SimFaults.h"
#include "sim/SimMemory.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace holta::sim {

// One answer the firmware produces for a request, with when it may be read.
struct SimAnswer {
    std::array<std::uint8_t, 64> frame{};
    int delayMs = 0;
};

// What the firmware did with one request frame.
struct SimOutcome {
    std::vector<SimAnswer> answers;  // in the order they become readable (0, 1 or 2 of them)
    bool unplug = false;             // an Unplug fault fired
};

// The device side of the 64-byte command protocol for one physical device:
// its memory (information block, settings records, key table, key-LED table,
// macro area, per-key colours, light frame, recoil area, power status) and
// the handling of every command. Thread-safe: every member locks.
class SimFirmware {
public:
    explicit SimFirmware(SimKind kind);

    SimKind Kind() const { return m_kind; }

    // Handles one request frame as written by the host (byte 0 = report ID 4).
    // `viaReceiver`: the frame came through the 2.4 GHz receiver; while the
    // device is asleep the receiver answers every command with code 0xAA
    // (byte 8 = 0x00), and the presence query 0xAA is answered with byte 8 =
    // 0xFF while awake. A bad report ID or checksum is answered with status 0xFF.
    SimOutcome HandleFrame(std::span<const std::uint8_t> request, bool viaReceiver);

    void InjectFault(const SimFault& fault);
    void ClearFaults();
    void SetAsleep(bool asleep);
    bool Asleep() const;

    // Device memory, for tests and the CLI (copies, taken under the lock).
    std::vector<std::uint8_t> InfoBlock() const;                    // 34 bytes
    std::vector<std::uint8_t> Settings(std::size_t offset, std::size_t length) const;
    std::vector<std::uint8_t> KeyTable() const;                     // 512 bytes
    std::vector<std::uint8_t> KeyLedTable() const;                  // 512 bytes
    std::vector<std::uint8_t> MacroArea() const;                    // info byte 6 x 128 bytes
    std::vector<std::uint8_t> KeyColours(std::size_t bank) const;   // 512 bytes of that bank
    std::vector<std::uint8_t> LightFrame() const;                   // 512 bytes, last streamed colours
    std::vector<std::uint8_t> RecoilArea() const;
    std::vector<std::uint8_t> PowerStatus() const;                  // 6 bytes
    void SetPowerStatus(std::span<const std::uint8_t> bytes);
    // Changing byte 6 resizes the macro area (its first bytes are kept).
    void SetInfoByte(std::size_t index, std::uint8_t value);
    // The whole memory, for keeping it between runs.
    SimMemory Memory() const;
    // Takes the written areas (settings, key table, macros, key colours,
    // recoil) of `memory` where they have this device's sizes; the rest stays.
    void RestoreMemory(const SimMemory& memory);
    // Whether the host has taken over the lights (command 0x1C).
    bool HostLightControlled() const;

    // Request frames received, in order (for tests that count frames); a long
    // session keeps only the most recent few thousand.
    std::vector<std::array<std::uint8_t, 64>> ReceivedFrames() const;
    void ClearReceivedFrames();
    int BeginTransferCount() const;   // 0x01 frames seen
    int EndTransferCount() const;     // 0x02 frames seen

private:
    mutable std::mutex m_mutex;
    SimKind m_kind;
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace holta::sim
