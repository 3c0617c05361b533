#pragma once

#include "devicelink/hid/HidReport.h"
#include "devicelink/hid/HidTransport.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace holta::hid {

// One opened HID interface (one top-level collection) as the device pages and
// the command channel hold it. Open/Close may be called from any thread while
// another thread is blocked in ReadReport/WriteReport: Close wakes it at once
// and the connection stays alive until that call has returned.
class HidDevice {
public:
    HidDevice() = default;
    ~HidDevice();
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    // Closes what is open, then opens `path`. False when it could not be
    // opened; the record is then closed.
    [[nodiscard]] bool Open(HidTransport& transport, const std::string& path, HidAccess access = {});
    void Close();
    bool IsOpen() const;

    // One report transfer. `transferred` receives the byte count, 0 when
    // nothing went through. False on time-out, close, disconnect or error.
    [[nodiscard]] bool ReadReport(std::span<std::uint8_t> buffer, std::size_t* transferred, int timeoutMs);
    [[nodiscard]] bool WriteReport(std::span<const std::uint8_t> report, std::size_t* transferred, int timeoutMs);
    // Status of the last transfer that failed on this record (for diagnostics).
    IoStatus LastFailure() const;

    // Decodes a report read from this record into Elements(type). Only the
    // thread that reads the record may call it.
    [[nodiscard]] bool UnpackReport(std::span<const std::uint8_t> report, ReportType type = ReportType::Input);
    // Valid until the next Open or Close of this record.
    std::span<const HidData> Elements(ReportType type = ReportType::Input) const;

    // Description of the open interface; empty/zero while closed.
    std::string Path() const;
    HidCaps Caps() const;
    std::uint16_t VendorId() const;
    std::uint16_t ProductId() const;
    std::uint16_t InterfaceNumber() const;
    std::uint16_t CollectionNumber() const;

private:
    // Everything one open owns; shared with calls in progress so that a Close
    // from another thread never frees what they use.
    struct Session {
        std::unique_ptr<HidConnection> connection;
        std::vector<HidData> elements[3];
    };
    std::shared_ptr<Session> Current() const;
    // One read or write on the current connection; records a failure.
    template <typename Io>
    bool Transfer(std::size_t* transferred, Io&& io);

    mutable std::mutex m_mutex;   // guards the members below, never held during I/O
    std::shared_ptr<Session> m_session;
    std::string m_path;
    IoStatus m_lastFailure = IoStatus::Ok;
};

} // namespace holta::hid
