#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace holta::link {

// One thread that runs posted tasks in order, so that whoever posts them never
// waits for a device. Tasks get the worker's stop token; the thread starts with
// the first task, sleeps while there is none and is always joined, never killed.
class TaskWorker {
public:
    using Task = std::function<void(std::stop_token)>;

    TaskWorker() = default;
    ~TaskWorker();
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    // Ignored once a stop was requested.
    void Post(Task task);
    // Drops waiting tasks and asks the running one to end; returns at once.
    void RequestStop();
    // RequestStop, then waits for the thread. Safe twice. True when a thread
    // was running and has now ended.
    bool Stop();
    [[nodiscard]] bool IsStopped() const;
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
