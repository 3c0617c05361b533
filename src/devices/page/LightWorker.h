#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace holta::devices {

// A page's light thread: calls the pass function, sleeps for as long as the
// pass asks (or until woken because the effect changed), and ends at once
// when stopped. No fixed 1 ms polling: a slow effect costs few wake-ups.
class LightWorker {
public:
    // One pass of the effect at `now`; returns how long to sleep before the next.
    using Pass = std::function<std::chrono::milliseconds(std::chrono::steady_clock::time_point now)>;

    explicit LightWorker(std::string name);
    ~LightWorker();
    LightWorker(const LightWorker&) = delete;
    LightWorker& operator=(const LightWorker&) = delete;

    // Stops a running thread first, then starts one that runs `pass`.
    void Start(Pass pass);
    void Stop();
    // The next pass runs now instead of after its sleep.
    void Wake();
    [[nodiscard]] bool IsRunning() const { return m_thread.joinable(); }

private:
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_woken = false;
    std::jthread m_thread;
};

} // namespace holta::devices
