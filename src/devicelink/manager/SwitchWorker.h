#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace holta::link {

// The thread on which the device manager waits for a device after a
// connection switch, so that neither discovery nor the window waits with it.
// Tasks run in the order they were posted and get the worker's stop token;
// the thread starts with the first task and sleeps while there is none.
class SwitchWorker {
public:
    using Task = std::function<void(std::stop_token)>;

    SwitchWorker() = default;
    ~SwitchWorker();
    SwitchWorker(const SwitchWorker&) = delete;
    SwitchWorker& operator=(const SwitchWorker&) = delete;

    // Ignored once a stop was requested.
    void Post(Task task);
    // Drops waiting tasks and asks the running one to end; returns at once.
    void RequestStop();
    // RequestStop, then waits for the thread. Safe twice.
    void Stop();
    // True while a task is queued or running.
    [[nodiscard]] bool Busy() const;

    // Waits `delay` or until `stop` is requested; false when stopped.
    [[nodiscard]] static bool Pause(std::stop_token stop, std::chrono::milliseconds delay);

private:
    void Run(std::stop_token stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Task> m_tasks;
    bool m_running = false;
    bool m_stopped = false;
    std::jthread m_thread;
};

} // namespace holta::link
