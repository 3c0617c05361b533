#pragma once

#include "devicelink/hid/HidDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace holta::devices {

// Reads a device's event interface on a thread of its own while the record
// is open, and hands the first usage of each report to the page. Closing the
// record wakes a blocked read at once, so the reader ends with its interface.
class EventReader {
public:
    using Handler = std::function<void(std::uint16_t usage)>;

    explicit EventReader(std::string name);
    ~EventReader();
    EventReader(const EventReader&) = delete;
    EventReader& operator=(const EventReader&) = delete;

    // Starts reading `record` unless a reader of it still runs. `record` must
    // outlive the reader.
    void Start(hid::HidDevice& record, Handler handler);
    // Closes the record (releasing a blocked read), then joins.
    void Stop(std::mutex* recordLock = nullptr);
    // Joins a reader that has ended because its record closed.
    [[nodiscard]] bool IsRunning() const;

private:
    std::string m_name;
    hid::HidDevice* m_record = nullptr;
    std::jthread m_thread;
    std::shared_ptr<std::atomic<bool>> m_running;
};

} // namespace holta::devices
