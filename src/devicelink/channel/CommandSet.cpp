// The command set on top of CommandChannel's exchange: single-frame commands
// and the paging every longer transfer uses.
#include "devicelink/channel/CommandChannel.h"

#include "devicelink/Log.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace holta::link {

namespace {
// Recoil data is paged in fixed 56-byte pieces, the full data capacity of one frame, whatever
// m_packetDataLength holds.
constexpr std::uint8_t kRecoilPacketLength = 56;
} // namespace

// Returns an owning lock on the chosen mutex, or an empty unique_lock holding nothing for
// PageLock::None. The caller keeps it alive for as long as its frames must not interleave.
std::unique_lock<std::mutex> CommandChannel::TakePageLock(PageLock lock) {
    switch (lock) {
    case PageLock::Command:
        return std::unique_lock(m_commandLock);
    case PageLock::Light:
        return std::unique_lock(m_lightLock);
    case PageLock::None:
        break;
    }
    return {};
}

// Stream exchanges go through QuietExchange with a null pointer and true; any other Exchange value
// uses ExchangeCommand.
int CommandChannel::RunExchange(Exchange exchange, const Frame& request, Frame& answer) {
    switch (exchange) {
    case Exchange::Stream:
        return QuietExchange(request, answer, nullptr, true);
    case Exchange::Command:
        break;
    }
    return ExchangeCommand(request, answer);
}

int CommandChannel::LockedExchange(PageLock lock, Exchange exchange, const Frame& request, Frame& answer) {
    // The lock is bound to a name so that it lives until the exchange returns; an unnamed
    // temporary would unlock at once.
    const auto held = TakePageLock(lock);
    return RunExchange(exchange, request, answer);
}

// Sends one request with no data and copies the answer's data bytes into answerData. answerData is
// left untouched when the exchange fails or the answer status is not accepted.
int CommandChannel::SingleFrame(CommandCode code, std::uint8_t length, std::uint16_t offset,
                                std::span<std::uint8_t> answerData) {
    const Frame request = BuildRequest(Code(code), length, offset);
    Frame answer{};
    const int result = LockedExchange(PageLock::Command, Exchange::Command, request, answer);
    if (result != kOk) {
        return result;
    }
    const int status = StatusResult(answer);
    if (status != kOk) {
        return status;
    }
    // Only the first 56 bytes of a longer answerData are filled, and an empty span just checks the
    // status.
    const std::size_t n = std::min<std::size_t>(answerData.size(), kFrameDataCapacity);
    std::copy_n(answer.begin() + kFrameDataOffset, n, answerData.begin());
    return kOk;
}

// Splits total bytes into frames of packetLength. For example, a total of 34 with a packet of 16
// sends lengths 16, 16 and 2 at base, base+16 and base+32. It stops at the first failed exchange
// or rejected status, leaving later destination bytes as they were.
int CommandChannel::RunPaged(const PagedTransfer& t) {
    const std::size_t packet = t.packetLength;
    // A zero packet length would never advance position.
    if (packet == 0) {
        return kInvalidArgument;
    }
    // Held for every frame: nothing that takes the same lock (another command,
    // a switch of the record) lands between two frames of this one.
    const auto held = TakePageLock(t.lock);
    for (std::size_t position = 0; position < t.total; position += packet) {
        const std::size_t length = std::min(packet, t.total - position);
        // The offset wraps at 16 bits: a base of 0xFFF0 plus a position of 0x20 gives 0x0010.
        const auto offset = static_cast<std::uint16_t>((t.base + position) & 0xFFFF);
        std::span<const std::uint8_t> data;
        // A read sends no data; the length and offset alone name the piece asked for.
        if (!t.source.empty()) {
            data = t.source.subspan(position, length);
        }
        const Frame request = BuildRequest(Code(t.code), static_cast<std::uint8_t>(length), offset, data);

        if (t.exchange == Exchange::Stream) {
            // Light frames never wait behind another exchange: a dropped frame
            // is replaced by the next one (busy is checked again under the
            // exchange lock). The receiver link is too slow for them.
            if (IsBusy()) {
                // Skipping still advances position, so this piece is not sent and the transfer can
                // still end with kOk.
                continue;
            }
            // In receiver mode every piece is skipped, so the stream sends nothing and returns
            // kOk.
            if (m_receiverMode) {
                continue;
            }
        }
        Frame answer{};
        const int result = RunExchange(t.exchange, request, answer);
        if (result != kOk) {
            return result;
        }
        const int status = StatusResult(answer);
        if (status != kOk) {
            return status;
        }
        // The answer data from byte 8 lands at the same position the piece was asked for, so
        // destination must hold at least total bytes.
        if (!t.destination.empty()) {
            std::copy_n(answer.begin() + kFrameDataOffset, length,
                        t.destination.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
    return kOk;
}

int CommandChannel::BeginTransfer() { return SingleFrame(CommandCode::BeginTransfer, 0, 0, {}); }

int CommandChannel::EndTransfer() {
    // The firmware needs a moment after the last data frame before it takes the end marker.
    if (m_endTransferDelay.count() > 0) {
        // The sleep comes before SingleFrame takes the command lock, so other commands are not
        // held up during the delay.
        std::this_thread::sleep_for(m_endTransferDelay);
    }
    return SingleFrame(CommandCode::EndTransfer, 0, 0, {});
}

int CommandChannel::HostLightControl() { return SingleFrame(CommandCode::HostLightControl, 0, 0, {}); }

int CommandChannel::ReadDeviceInfo(std::span<std::uint8_t, kDeviceInfoLength> destination) {
    return RunPaged({.code = CommandCode::ReadDeviceInfo,
                     .total = kDeviceInfoLength,
                     .packetLength = m_packetDataLength,
                     .destination = destination});
}

int CommandChannel::ReadSettings(std::span<std::uint8_t> destination, std::uint16_t baseOffset) {
    return RunPaged({.code = CommandCode::ReadSettings,
                     .total = destination.size(),
                     .base = baseOffset,
                     .packetLength = m_packetDataLength,
                     .destination = destination});
}

int CommandChannel::WriteSettings(std::span<const std::uint8_t> source, std::uint16_t baseOffset) {
    return RunPaged({.code = CommandCode::WriteSettings,
                     .total = source.size(),
                     .base = baseOffset,
                     .packetLength = m_packetDataLength,
                     .source = source});
}

int CommandChannel::ReadKeyTable(std::span<std::uint8_t> destination) {
    // Reads at most m_blockLength bytes, and a shorter destination shortens the read, for example
    // to 100 bytes for a 100-byte span.
    const std::size_t total = std::min<std::size_t>(m_blockLength, destination.size());
    return RunPaged({.code = CommandCode::ReadKeyTable,
                     .total = total,
                     .packetLength = m_packetDataLength,
                     .destination = destination.first(total)});
}

int CommandChannel::WriteKeyTable(std::span<const std::uint8_t> source, int bank) {
    // The firmware keeps a single key-table bank; its offset field would
    // otherwise mix bank and position bits.
    if (bank != 0) {
        return kInvalidArgument;
    }
    const std::size_t total = std::min<std::size_t>(m_blockLength, source.size());
    return RunPaged({.code = CommandCode::WriteKeyTable,
                     .total = total,
                     .packetLength = m_packetDataLength,
                     .source = source.first(total)});
}

int CommandChannel::ReadKeyLedTable(std::span<std::uint8_t> destination) {
    // The LED table is a third of the block length by integer division; a block length of 512
    // gives at most 170 bytes.
    const std::size_t total = std::min<std::size_t>(m_blockLength / 3u, destination.size());
    return RunPaged({.code = CommandCode::ReadKeyLedTable,
                     .total = total,
                     .packetLength = m_packetDataLength,
                     .destination = destination.first(total)});
}

int CommandChannel::WriteKeyColours(std::span<const std::uint8_t> source, int bank, std::size_t bankSize) {
    // A negative bank would turn into a huge unsigned product in the base computation below.
    if (bank < 0) {
        return kInvalidArgument;
    }
    // Each bank starts at bank × bankSize; bank 2 with 512-byte banks starts at 1024, and RunPaged
    // then keeps the low 16 bits.
    return RunPaged({.code = CommandCode::WriteKeyColours,
                     .total = source.size(),
                     .base = static_cast<std::uint32_t>(static_cast<std::size_t>(bank) * bankSize),
                     .packetLength = m_packetDataLength,
                     .lock = PageLock::Light,
                     .source = source});
}

// Shares the light lock with WriteKeyColours so their frames do not interleave. Through the stream
// exchange, pieces that meet a busy channel or receiver mode are dropped instead of queued.
int CommandChannel::StreamLightFrame(std::span<const std::uint8_t> source) {
    return RunPaged({.code = CommandCode::StreamLightFrame,
                     .total = source.size(),
                     .packetLength = m_packetDataLength,
                     .lock = PageLock::Light,
                     .exchange = Exchange::Stream,
                     .source = source});
}

int CommandChannel::WriteMacroData(std::span<const std::uint8_t> source) {
    return RunPaged({.code = CommandCode::WriteMacroData,
                     .total = source.size(),
                     .packetLength = m_packetDataLength,
                     .source = source});
}

// No page lock is taken, so other commands can land between its frames.
int CommandChannel::WriteRecoilData(std::span<const std::uint8_t> source) {
    return RunPaged({.code = CommandCode::WriteRecoilData,
                     .total = source.size(),
                     .packetLength = kRecoilPacketLength,
                     .lock = PageLock::None,
                     .source = source});
}

int CommandChannel::ReadPowerStatus(std::span<std::uint8_t> destination, std::uint16_t offset) {
    // The wanted byte count, at most 56, goes in the length field, and the answer comes back in a
    // single frame.
    const std::size_t n = std::min<std::size_t>(destination.size(), kFrameDataCapacity);
    return SingleFrame(CommandCode::ReadPowerStatus, static_cast<std::uint8_t>(n), offset, destination.first(n));
}

bool CommandChannel::QueryReceiverLink() {
    // Without a receiver there is nothing in between to ask, so the link counts as up.
    if (!m_receiverMode) {
        return true;
    }
    const Frame request = BuildRequest(Code(CommandCode::QueryReceiverLink));
    Frame answer{};
    const int result = LockedExchange(PageLock::Command, Exchange::Command, request, answer);
    // The link counts as up only if the exchange succeeds, the status is accepted and the first
    // data byte is 0xFF; any failure reads as down.
    return result == kOk && StatusResult(answer) == kOk && answer[kFrameDataOffset] == 0xFF;
}

} // namespace holta::link
