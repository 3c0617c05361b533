#include "devices/page/CommandWorker.h"

#include "devicelink/Log.h"

namespace holta::devices {

CommandWorker::CommandWorker(std::string name) : m_name(std::move(name)) {}

CommandWorker::~CommandWorker() { Stop(); }

void CommandWorker::Post(Task task) {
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

void CommandWorker::Stop() {
    std::jthread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_tasks.clear();
        thread = std::move(m_thread);
    }
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
        link::LogDebug(m_name + ": command worker ended");
    }
}

bool CommandWorker::IsStopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

void CommandWorker::Run(std::stop_token stop) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return !m_tasks.empty(); })) {
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task(stop);
    }
}

} // namespace holta::devices
