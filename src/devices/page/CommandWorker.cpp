/*
 * Wraps a named TaskWorker: tasks are forwarded to it, and Stop logs the worker's end only when
 * the underlying Stop returns true.
 */
#include "devices/page/CommandWorker.h"

#include "devicelink/Log.h"

namespace holta::devices {

CommandWorker::CommandWorker(std::string name) : m_name(std::move(name)) {}

CommandWorker::~CommandWorker() {
    Stop();
}

void CommandWorker::Post(Task task) {
    m_worker.Post(std::move(task));
}

void CommandWorker::Stop() {
    if (m_worker.Stop()) {
        link::LogDebug(m_name + ": command worker ended");
    }
}

bool CommandWorker::IsStopped() const {
    return m_worker.IsStopped();
}

} // namespace holta::devices
