#include "platform/input/evdev/EvdevReader.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace holta::platform::evdev {

namespace {

// The stop eventfd wakes the worker at once; the timeout only bounds the wait
// should that wake-up ever be lost.
constexpr int kWakeCheckMs = 250;

std::int64_t SteadyNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One source with its own decoder, since records never interleave within a node.
struct Stream {
    Source source;
    EvdevDecoder decoder;
};

class ReadLoop {
public:
    ReadLoop(std::vector<Source> sources, int stopFd, EvdevReader::Handler handler)
        : m_handler(std::move(handler)) {
        m_polls.push_back(pollfd{stopFd, POLLIN, 0});
        for (auto& source : sources) {
            m_polls.push_back(pollfd{source.fd.Get(), POLLIN, 0});
            m_streams.push_back(Stream{std::move(source), {}});
        }
    }

    void Run(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            const int ready = ::poll(m_polls.data(), m_polls.size(), kWakeCheckMs);
            if (ready < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (m_polls[0].revents != 0) {
                return;
            }
            for (std::size_t i = 0; i < m_streams.size(); ++i) {
                auto& poll = m_polls[i + 1];
                if (poll.fd >= 0 && poll.revents != 0) {
                    Service(m_streams[i], poll);
                }
            }
        }
    }

private:
    void Service(Stream& stream, pollfd& poll) {
        std::array<std::byte, 64 * sizeof(input_event)> buffer{};
        while (true) {
            const auto got = ::read(poll.fd, buffer.data(), buffer.size());
            if (got > 0) {
                Deliver(stream, stream.decoder.Feed(std::span(buffer.data(), static_cast<std::size_t>(got))));
                Resync(stream);
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && errno == EAGAIN && (poll.revents & (POLLERR | POLLNVAL)) == 0) {
                return;
            }
            // End of stream, or the device went away: stop watching it.
            poll.fd = -1;
            stream.source.fd.Reset();
            return;
        }
    }

    void Resync(Stream& stream) {
        if (!stream.decoder.TakeResyncRequest()) {
            return;
        }
        if (const auto down = ReadKeysDown(stream.source.fd.Get())) {
            Deliver(stream, stream.decoder.ReleaseKeysNotDown(*down, SteadyNowUs()));
        }
    }

    void Deliver(const Stream& stream, std::vector<InputEvent> events) {
        for (auto& event : events) {
            if (!stream.source.monotonicTime) {
                std::visit([now = SteadyNowUs()](auto& e) { e.timeUs = now; }, event);
            }
            m_handler(event);
        }
    }

    EvdevReader::Handler m_handler;
    std::vector<pollfd> m_polls;
    std::vector<Stream> m_streams;
};

} // namespace

EvdevReader::~EvdevReader() {
    Stop();
}

bool EvdevReader::Start(std::vector<Source> sources, Handler handler) {
    Stop();
    if (sources.empty() || !handler) {
        return false;
    }
    m_stopFd.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!m_stopFd.IsOpen()) {
        return false;
    }
    m_worker = std::jthread([loop = ReadLoop(std::move(sources), m_stopFd.Get(), std::move(handler))](
                                std::stop_token stop) mutable { loop.Run(stop); });
    return true;
}

void EvdevReader::Stop() {
    if (!m_worker.joinable()) {
        return;
    }
    m_worker.request_stop();
    const std::uint64_t one = 1;
    const auto written = ::write(m_stopFd.Get(), &one, sizeof one);
    // Without the wake-up the worker still sees the stop request within its
    // poll timeout, so the join below ends either way.
    static_cast<void>(written);
    m_worker.join();
    m_stopFd.Reset();
}

} // namespace holta::platform::evdev
