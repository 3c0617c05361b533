/*
 * Each Start runs a jthread that blocks in ReadReport, unpacks each report and passes the first
 * usage of its elements to the handler. The loop ends on a stop request or once the record is no
 * longer open, then clears the shared running flag. Stop requests the stop and closes the record
 * so that a blocked read returns before the join.
 */
#include "devices/page/EventReader.h"

#include "devicelink/Log.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>

namespace holta::devices {
namespace {
// After a read fails on a record that is still open (a bad report, an I/O
// error), wait a little instead of spinning on it.
constexpr auto kFailurePause = std::chrono::milliseconds(100);
constexpr std::size_t kReportBuffer = 65;
} // namespace

EventReader::EventReader(std::string name) : m_name(std::move(name)) {}

EventReader::~EventReader() { Stop(); }

bool EventReader::IsRunning() const { return m_running && m_running->load(); }

void EventReader::Start(hid::HidDevice& record, Handler handler) {
    // A second Start on the same record while its reader runs does nothing; in any other case the
    // old thread is joined first.
    if (IsRunning() && m_record == &record) {
        return;
    }
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
    m_record = &record;
    m_running = std::make_shared<std::atomic<bool>>(true);
    m_thread = std::jthread([&record, handler = std::move(handler), running = m_running,
                             name = m_name](std::stop_token stop) {
        std::array<std::uint8_t, kReportBuffer> buffer{};
        std::mutex pauseMutex;
        std::condition_variable_any pause;
        while (!stop.stop_requested() && record.IsOpen()) {
            std::size_t got = 0;
            if (!record.ReadReport(buffer, &got, -1) || got == 0) {
                std::unique_lock lock(pauseMutex);
                // With the stop token and an always-false predicate, this waits the full pause
                // unless a stop is requested, which ends the wait at once.
                pause.wait_for(lock, stop, kFailurePause, [] { return false; });
                continue;
            }
            if (record.UnpackReport(std::span(buffer.data(), got))) {
                handler(hid::FirstUsage(record.Elements()));
            }
        }
        running->store(false);
        link::LogDebug(name + ": event reader ended");
    });
}

void EventReader::Stop(std::mutex* recordLock) {
    if (!m_thread.joinable()) {
        return;
    }
    m_thread.request_stop();
    // A reader that is no longer running has left its loop because its record was not open, so
    // only a running reader needs the close. Holding `recordLock` keeps the close from overlapping
    // other users of that mutex.
    if (m_record != nullptr && IsRunning()) {
        if (recordLock != nullptr) {
            std::lock_guard lock(*recordLock);
            m_record->Close();
        } else {
            m_record->Close();
        }
    }
    m_thread.join();
    m_thread = {};
}

} // namespace holta::devices
