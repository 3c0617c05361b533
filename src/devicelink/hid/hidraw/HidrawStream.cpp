/*
 * Implements RawHidStream over a file descriptor, either a hidraw node or a socket in its place.
 * Read and Write first poll the descriptor together with an eventfd that Cancel signals. Every
 * poll goes through one Deadline, so retries after EINTR or EAGAIN do not extend the time-out. One
 * read or write follows, and its errno is mapped to an IoStatus. Only the first error of a stream
 * is logged.
 */
#include "devicelink/hid/hidraw/HidrawStream.h"

#include "devicelink/Log.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace holta::hid {

namespace {

using Clock = std::chrono::steady_clock;

// Time left until a deadline, for repeated waits after EINTR or a spurious wake.
class Deadline {
public:
    explicit Deadline(int timeoutMs)
        : m_infinite(timeoutMs < 0), m_end(Clock::now() + std::chrono::milliseconds(m_infinite ? 0 : timeoutMs)) {}

    int RemainingMs() const {
        if (m_infinite) {
            return -1;
        }
        // Rounding up stops poll from timing out early when less than a millisecond remains: 0.4
        // ms gives 1. A passed deadline gives 0, so poll returns at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_end - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

private:
    bool m_infinite;
    Clock::time_point m_end;
};

// Errors with which a node (or the socket standing in for it) says that the
// device behind it has gone. On a real node EPIPE is a stalled endpoint, not
// a removal.
bool MeansGone(int errorCode, bool isSocket) {
    switch (errorCode) {
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
        return true;
    case EPIPE:
    case ECONNRESET:
    case ENOTCONN:
        return isSocket;
    default:
        return false;
    }
}

bool IsSocket(int fd) {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

HidrawStream::HidrawStream(int fd, std::string name)
    : m_fd(fd), m_cancelFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_name(std::move(name)), m_isSocket(IsSocket(fd)) {
    if (!m_cancelFd.Valid()) {
        // Without it a cancel is only seen between waits; say so once.
        link::LogDebug("hidraw: eventfd for " + m_name + ": " + std::strerror(errno));
    }
}

void HidrawStream::Cancel() {
    m_cancelled.store(true);
    if (m_cancelFd.Valid()) {
        const std::uint64_t one = 1;
        // The counter is never read, so the signal stays set for every later wait.
        [[maybe_unused]] const ssize_t written = ::write(m_cancelFd.Get(), &one, sizeof one);
    }
}

HidrawStream::WaitResult HidrawStream::WaitFor(short events, int timeoutMs) const {
    const Deadline deadline(timeoutMs);
    for (;;) {
        // Checked before every poll, so a cancel without an eventfd is still seen once the current
        // poll returns.
        if (m_cancelled.load()) {
            return {Wait::Cancelled, 0, 0};
        }
        pollfd fds[2] = {{m_fd.Get(), events, 0}, {m_cancelFd.Get(), POLLIN, 0}};
        const nfds_t count = m_cancelFd.Valid() ? 2 : 1;
        const int n = ::poll(fds, count, deadline.RemainingMs());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {Wait::Failed, 0, errno};
        }
        // A cancel wins even when the node is ready in the same poll.
        if (count == 2 && fds[1].revents != 0) {
            return {Wait::Cancelled, 0, 0};
        }
        if (n == 0) {
            return {Wait::Timeout, 0, 0};
        }
        return {Wait::Ready, fds[0].revents, 0};
    }
}

IoResult HidrawStream::Fail(const char* call, int errorCode) {
    // exchange lets only the first failure per stream reach the log, even when Read and Write fail
    // on two threads.
    if (!m_reportedError.exchange(true)) {
        link::LogDebug(std::string("hidraw: ") + call + "(" + m_name + "): " + std::strerror(errorCode));
    }
    return {IoStatus::Error, 0, errorCode};
}

std::optional<IoResult> HidrawStream::AwaitReady(short events, int timeoutMs, short& revents) {
    const WaitResult w = WaitFor(events, timeoutMs);
    switch (w.wait) {
    case Wait::Cancelled:
        return IoResult{IoStatus::Cancelled, 0, 0};
    case Wait::Timeout:
        return IoResult{IoStatus::Timeout, 0, 0};
    case Wait::Failed:
        return Fail("poll", w.errorCode);
    case Wait::Ready:
        break;
    }
    // POLLNVAL means the descriptor is not open. It is reported as EBADF rather than as a removal.
    if ((w.revents & POLLNVAL) != 0) {
        return Fail("poll", EBADF);
    }
    revents = w.revents;
    return std::nullopt;
}

IoResult HidrawStream::Read(std::span<std::uint8_t> buffer, int timeoutMs) {
    if (buffer.empty()) {
        return {IoStatus::Error, 0, EINVAL};
    }
    const Deadline deadline(timeoutMs);
    for (;;) {
        short revents = 0;
        // AwaitReady either hands back the result that ends this call or fills revents and returns
        // nothing.
        if (auto ended = AwaitReady(POLLIN, deadline.RemainingMs(), revents)) {
            return *ended;
        }
        if ((revents & POLLIN) != 0) {
            // A report still queued when the device went is delivered first.
            const ssize_t n = ::read(m_fd.Get(), buffer.data(), buffer.size());
            if (n > 0) {
                return {IoStatus::Ok, static_cast<std::size_t>(n), 0};
            }
            if (n == 0) {
                return {IoStatus::Disconnected, 0, 0};   // the other end closed
            }
            const int error = errno;
            // The loop polls again with whatever time the deadline has left.
            if (error == EINTR || error == EAGAIN) {
                continue;
            }
            // hidraw answers EIO to reads once its device is gone.
            if (MeansGone(error, m_isSocket) || error == EIO) {
                return {IoStatus::Disconnected, 0, error};
            }
            return Fail("read", error);
        }
        // A hang-up with no queued report ends as Disconnected. Any other wake polls again.
        if ((revents & (POLLHUP | POLLERR)) != 0) {
            return {IoStatus::Disconnected, 0, 0};
        }
    }
}

IoResult HidrawStream::Write(std::span<const std::uint8_t> report, int timeoutMs) {
    if (report.empty()) {
        return {IoStatus::Error, 0, EINVAL};
    }
    const Deadline deadline(timeoutMs);
    for (;;) {
        short revents = 0;
        if (auto ended = AwaitReady(POLLOUT, deadline.RemainingMs(), revents)) {
            return *ended;
        }
        if ((revents & (POLLHUP | POLLERR)) != 0) {
            return {IoStatus::Disconnected, 0, 0};
        }
        // On a socket a closed peer must not raise SIGPIPE.
        const ssize_t n = m_isSocket ? ::send(m_fd.Get(), report.data(), report.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                                     : ::write(m_fd.Get(), report.data(), report.size());
        if (n >= 0) {
            // A report must go through whole, so a partial write counts as an error.
            if (static_cast<std::size_t>(n) != report.size()) {
                return Fail("write (short)", EIO);
            }
            return {IoStatus::Ok, report.size(), 0};
        }
        const int error = errno;
        if (error == EINTR || error == EAGAIN) {
            continue;
        }
        if (MeansGone(error, m_isSocket)) {
            return {IoStatus::Disconnected, 0, error};
        }
        // A write that reports ETIMEDOUT is returned as a time-out, not an error.
        if (error == ETIMEDOUT) {
            return {IoStatus::Timeout, 0, error};
        }
        return Fail("write", error);
    }
}

} // namespace holta::hid
