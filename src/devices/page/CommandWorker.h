#pragma once

#include "devicelink/threads/TaskWorker.h"

#include <string>

namespace holta::devices {

// The thread on which a page talks to its device: reads and downloads run
// here, in the order they were posted, so the user-interface thread never
// waits for an answer. A task gets the worker's stop token; device calls
// end on their own time-outs or when the record is closed.
class CommandWorker {
public:
    using Task = link::TaskWorker::Task;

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
    std::string m_name;
    link::TaskWorker m_worker;
};

} // namespace holta::devices
