#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace holta::devices {

// The thread on which a page talks to its device: reads and downloads run
// here, in the order they were posted, so the user-interface thread never
// waits for an answer. A task gets the worker's stop token; device calls
// end on their own time-outs or when the record is closed.
class CommandWorker {
public:
    using Task = std::function<void(std::stop_token)>;

    explicit CommandWorker(std::string name);
    ~CommandWorker();
    CommandWorker(const CommandWorker&) = delete;
    CommandWorker& operator=(const CommandWorker&) = delete;

    // Queues a task; the thread starts with the first one. Ignored once stopped.
    void Post(Task task);
    // Drops waiting tasks, lets the running one end and joins. Safe twice.
    void Stop();
    [[nodiscard]] bool IsStopped() const;

private:
    void Run(std::stop_token stop);

    std::string m_name;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Task> m_tasks;
    bool m_stopped = false;
    std::jthread m_thread;
};

} // namespace holta::devices
