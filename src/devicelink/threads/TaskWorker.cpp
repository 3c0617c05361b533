/*
 * Runs posted tasks one at a time on a jthread started by the first Post. Post queues under
 * m_mutex and wakes Run, which calls each task outside the lock with the thread's stop token.
 * RequestStop and Stop empty the queue and signal that token, which ends both Run's wait and any
 * Pause inside a task.
 */
#include "devicelink/threads/TaskWorker.h"

namespace holta::link {

TaskWorker::~TaskWorker() {
    Stop();
}

void TaskWorker::Post(Task task) {
    std::lock_guard lock(m_mutex);
    if (m_stopped) {
        return;
    }
    m_tasks.push_back(std::move(task));
    if (!m_thread.joinable()) {
        m_thread = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
    }
    m_wake.notify_one();
}

void TaskWorker::RequestStop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_tasks.clear();
    if (m_thread.joinable()) {
        m_thread.request_stop();
    }
}

bool TaskWorker::Stop() {
    RequestStop();
    std::jthread thread;
    {
        std::lock_guard lock(m_mutex);
        // Moved out and joined without the lock, because Run must take m_mutex to see the stop and
        // return; a second Stop finds nothing and returns false.
        thread = std::move(m_thread);
    }
    if (!thread.joinable()) {
        return false;
    }
    thread.join();
    return true;
}

bool TaskWorker::IsStopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

bool TaskWorker::Busy() const {
    std::lock_guard lock(m_mutex);
    return m_running || !m_tasks.empty();
}

bool TaskWorker::Pause(std::stop_token stop, std::chrono::milliseconds delay) {
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // The predicate never holds, so only the delay running out or a stop request ends the wait.
    woken.wait_for(lock, stop, delay, [] { return false; });
    return !stop.stop_requested();
}

void TaskWorker::Run(std::stop_token stop) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            // Cleared before waiting so that Busy reports idle between tasks.
            m_running = false;
            if (!m_wake.wait(lock, stop, [this] { return !m_tasks.empty(); })) {
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_running = true;
        }
        task(stop);
    }
}

} // namespace holta::link
