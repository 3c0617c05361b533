#include "devicelink/channel/CommandChannel.h"

#include "devicelink/Log.h"

#include <algorithm>

namespace holta::link {

namespace {
// Counts an exchange in progress for as long as it runs, so that the light
// streamer can drop a frame instead of queueing behind it.
class BusyScope {
public:
    explicit BusyScope(std::atomic<int>& counter) : m_counter(counter) { ++m_counter; }
    ~BusyScope() { --m_counter; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<int>& m_counter;
};

Frame ToFrame(std::span<const std::uint8_t> bytes) {
    Frame f{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), f.size()), f.begin());
    return f;
}

void CopyOut(const Frame& from, std::span<std::uint8_t> to) {
    std::fill(to.begin(), to.end(), std::uint8_t{0});
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}
} // namespace

void CommandChannel::SetConnectionMode(int mode) {
    const bool receiver = mode == 2;
    m_receiverMode = receiver;
    m_packetDataLength = receiver ? 24 : 56;
}

int CommandChannel::SetBlockLength(std::uint16_t length) {
    if (length > kMaxBlockLength) {
        return 0;
    }
    m_blockLength = length;
    return 1;
}

int CommandChannel::ExchangeCommand(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                                    std::size_t* transferred) {
    BusyScope busy(m_busy);
    if (transferred != nullptr) {
        *transferred = 0;
    }
    if (!m_connected) {
        CopyOut(Frame{}, answer);
        return kNoAnswer;
    }
    const Frame sent = ToFrame(request);
    if (FrameTraceEnabled()) {
        TraceFrame(FrameDirection::Request, sent);
    }
    hid::HidDevice& record = Current();
    const bool receiverMode = m_receiverMode;
    const int timeout = TimeoutMs();

    Frame received{};
    int result = kNoAnswer;
    {
        // Held from the write to the matching read: a light frame sent in
        // between would read this command's answer as its own.
        std::lock_guard lock(m_exchangeLock);
        std::size_t written = 0;
        if (!record.WriteReport(sent, &written, timeout) || written == 0) {
            return kWriteFailed;
        }
        // The answer to an earlier, abandoned request may still be queued:
        // skip one such stale answer. Two reads without our code count as no
        // answer, so no command ever works on another command's data.
        for (int attempt = 0; attempt < 2; ++attempt) {
            received.fill(0);
            std::size_t count = 0;
            if (!record.ReadReport(received, &count, timeout)) {
                received.fill(0);
                if (!record.IsOpen()) {
                    break;   // closed while waiting: no second read on a dead record
                }
                continue;
            }
            if (received[frame::kCode] == sent[frame::kCode]) {
                if (transferred != nullptr) {
                    *transferred = count;
                }
                result = kOk;
                break;
            }
            if (receiverMode && received[frame::kCode] == kCodeNotReachable) {
                result = kUnreachable;
                break;
            }
        }
    }
    if (result == kNoAnswer) {
        received.fill(0);
    }
    CopyOut(received, answer);
    if (FrameTraceEnabled()) {
        TraceFrame(FrameDirection::Answer, received);
    }
    return result;
}

int CommandChannel::ExchangeQuiet(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                                  std::size_t* transferred) {
    return QuietExchange(request, answer, transferred, false);
}

int CommandChannel::QuietExchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                                  std::size_t* transferred, bool dropWhenBusy) {
    if (transferred != nullptr) {
        *transferred = 0;
    }
    if (!m_connected) {
        return kNoAnswer;
    }
    const Frame sent = ToFrame(request);
    std::lock_guard lock(m_exchangeLock);
    // A command that started while this frame waited for the lock goes first:
    // the frame is dropped (and counts as sent), the next one replaces it.
    if (dropWhenBusy && IsBusy()) {
        CopyOut(Frame{}, answer);
        return kOk;
    }
    std::size_t written = 0;
    if (!m_wired.WriteReport(sent, &written, 1000) || written == 0) {
        return kWriteFailed;
    }
    Frame received{};
    std::size_t count = 0;
    if (!m_wired.ReadReport(received, &count, 1000)) {
        return kNoAnswer;
    }
    CopyOut(received, answer);
    if (transferred != nullptr) {
        *transferred = count;
    }
    return kOk;
}

int StatusResult(std::span<const std::uint8_t, kFrameSize> answer) {
    switch (answer[frame::kStatus]) {
    case kStatusRejected:
        return kRejected;
    case kStatusDeviceError:
        return kDeviceError;
    default:
        return kOk;
    }
}

} // namespace holta::link
