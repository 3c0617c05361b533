/*
 * Runs a pass function in a loop on a jthread and sleeps for whatever pause that pass returns.
 * Wake sets a flag under the mutex so the current sleep ends early, and a stop request ends the
 * sleep at once.
 */
#include "devices/page/LightWorker.h"

#include "devicelink/Log.h"

namespace holta::devices {

LightWorker::LightWorker(std::string name) : m_name(std::move(name)) {}

LightWorker::~LightWorker() { Stop(); }

void LightWorker::Start(Pass pass) {
    Stop();
    m_thread = std::jthread([this, pass = std::move(pass)](std::stop_token stop) {
        while (!stop.stop_requested()) {
            const auto pause = pass(std::chrono::steady_clock::now());
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, stop, pause, [this] { return m_woken; });
            // The flag is cleared after every wait, so one Wake shortens only one sleep.
            m_woken = false;
        }
    });
}

void LightWorker::Stop() {
    if (!m_thread.joinable()) {
        return;
    }
    m_thread.request_stop();
    m_thread.join();
    m_thread = {};
    link::LogDebug(m_name + ": light thread ended");
}

void LightWorker::Wake() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

} // namespace holta::devices
