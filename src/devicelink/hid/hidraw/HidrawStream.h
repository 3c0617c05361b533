#pragma once

#include "devicelink/hid/HidTransport.h"
#include "devicelink/hid/hidraw/UniqueFd.h"

#include <atomic>
#include <optional>
#include <string>

namespace holta::hid {

// Reports over one open hidraw file descriptor (or anything that keeps
// message boundaries like it, such as a SOCK_SEQPACKET socket). Every wait
// polls the descriptor together with an eventfd that Cancel() signals, so a
// read blocked without limit returns as soon as another thread cancels.
class HidrawStream final : public RawHidStream {
public:
    // Takes ownership of `fd`. `name` only labels diagnostics.
    explicit HidrawStream(int fd, std::string name = {});
    ~HidrawStream() override = default;
    HidrawStream(const HidrawStream&) = delete;
    HidrawStream& operator=(const HidrawStream&) = delete;

    IoResult Read(std::span<std::uint8_t> buffer, int timeoutMs) override;
    IoResult Write(std::span<const std::uint8_t> report, int timeoutMs) override;
    void Cancel() override;

private:
    enum class Wait { Ready, Timeout, Cancelled, Failed };
    struct WaitResult {
        Wait wait = Wait::Failed;
        short revents = 0;   // of the node's file descriptor when Ready
        int errorCode = 0;   // errno when Failed
    };
    // Waits up to `timeoutMs` (negative: without limit) for `events` on the
    // descriptor or for a cancel.
    WaitResult WaitFor(short events, int timeoutMs) const;
    IoResult Fail(const char* call, int errorCode);
    // Waits for `events`; the result when the wait ended without the node
    // being ready (cancelled, timed out, poll failed), else the ready events.
    std::optional<IoResult> AwaitReady(short events, int timeoutMs, short& revents);

    UniqueFd m_fd;
    UniqueFd m_cancelFd;
    std::string m_name;
    bool m_isSocket = false;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_reportedError{false};
};

} // namespace holta::hid
