#pragma once

#include "devicelink/channel/CommandCodes.h"
#include "devicelink/channel/CommandFrame.h"
#include "devicelink/channel/CommandResult.h"
#include "devicelink/hid/HidDevice.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>

namespace holta::link {

// A device page's link to the command interface of its device, reached either
// directly (wired record) or through its 2.4 GHz receiver (receiver record).
//
// Locks, always taken in this order: the command lock (whole commands,
// including every page of a paged one; a switch between the records takes it
// too) or the light lock (light frames and per-key colours, a whole frame set
// at a time), then the exchange lock (one request and its answer). The second
// lock guards the receiver-side event record of the owning page.
class CommandChannel {
public:
    CommandChannel() = default;
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    hid::HidDevice& Wired() { return m_wired; }
    hid::HidDevice& Receiver() { return m_receiver; }

    void SetConnected(bool connected) { m_connected = connected; }
    bool IsConnected() const { return m_connected; }
    bool IsBusy() const { return m_busy.load() > 0; }

    // Mode 2: receiver, 24-byte packets; any other mode: wired, 56-byte packets.
    void SetConnectionMode(int mode);
    bool InReceiverMode() const { return m_receiverMode; }
    std::uint8_t PacketDataLength() const { return m_packetDataLength; }
    int TimeoutMs() const { return m_receiverMode ? 5000 : 1000; }

    // 1 when accepted, 0 (value unchanged) above 512.
    int SetBlockLength(std::uint16_t length);
    std::uint16_t BlockLength() const { return m_blockLength; }

    std::mutex& ExchangeLock() { return m_exchangeLock; }
    std::mutex& SecondLock() { return m_secondLock; }
    std::mutex& CommandLock() { return m_commandLock; }
    std::mutex& LightLock() { return m_lightLock; }

    // Pause before the end-of-transfer frame (10 ms: the firmware needs it
    // after the last data frame). Tests and fuzzing may shorten it.
    void SetEndTransferDelay(std::chrono::milliseconds delay) { m_endTransferDelay = delay; }

    // One request and its answer on the record of the current mode. A request
    // shorter than 64 bytes is padded with zeros, a longer one cut. Up to two
    // reads look for an answer with the request's code; an answer for another
    // command is never handed on. Returns kOk, kNoAnswer, kWriteFailed or
    // kUnreachable; `answer` receives the answer (zero-filled when none).
    [[nodiscard]] int ExchangeCommand(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                                      std::size_t* transferred = nullptr);
    // Light frames: wired record only, one read, no code check, no trace.
    [[nodiscard]] int ExchangeQuiet(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                                    std::size_t* transferred = nullptr);

    // The command set. Each returns the first failing frame's result, or kOk.
    [[nodiscard]] int BeginTransfer();
    [[nodiscard]] int EndTransfer();
    [[nodiscard]] int HostLightControl();
    [[nodiscard]] int ReadDeviceInfo(std::span<std::uint8_t, kDeviceInfoLength> destination);
    [[nodiscard]] int ReadSettings(std::span<std::uint8_t> destination, std::uint16_t baseOffset);
    [[nodiscard]] int WriteSettings(std::span<const std::uint8_t> source, std::uint16_t baseOffset);
    // Block-length bytes; the destination/source must hold at least that many.
    [[nodiscard]] int ReadKeyTable(std::span<std::uint8_t> destination);
    [[nodiscard]] int WriteKeyTable(std::span<const std::uint8_t> source, int bank);
    // Block-length / 3 bytes.
    [[nodiscard]] int ReadKeyLedTable(std::span<std::uint8_t> destination);
    [[nodiscard]] int WriteKeyColours(std::span<const std::uint8_t> source, int bank,
                                      std::size_t bankSize = kKeyColourBankSize);
    [[nodiscard]] int StreamLightFrame(std::span<const std::uint8_t> source);
    [[nodiscard]] int WriteMacroData(std::span<const std::uint8_t> source);
    [[nodiscard]] int WriteRecoilData(std::span<const std::uint8_t> source);
    // One frame; at most 56 bytes.
    [[nodiscard]] int ReadPowerStatus(std::span<std::uint8_t> destination, std::uint16_t offset);
    // True in wired mode; in receiver mode true only when the device behind
    // the receiver answered present.
    [[nodiscard]] bool QueryReceiverLink();

private:
    enum class PageLock { Command, Light, None };
    enum class Exchange { Command, Stream };

    struct PagedTransfer {
        CommandCode code = CommandCode::BeginTransfer;
        std::size_t total = 0;
        std::uint32_t base = 0;
        std::uint8_t packetLength = 0;
        PageLock lock = PageLock::Command;
        Exchange exchange = Exchange::Command;
        std::span<const std::uint8_t> source{};   // writes
        std::span<std::uint8_t> destination{};    // reads
    };
    [[nodiscard]] int RunPaged(const PagedTransfer& transfer);
    [[nodiscard]] int SingleFrame(CommandCode code, std::uint8_t length, std::uint16_t offset,
                                  std::span<std::uint8_t> answerData);
    [[nodiscard]] std::unique_lock<std::mutex> TakePageLock(PageLock lock);
    [[nodiscard]] int RunExchange(Exchange exchange, const Frame& request, Frame& answer);
    [[nodiscard]] int LockedExchange(PageLock lock, Exchange exchange, const Frame& request, Frame& answer);
    // ExchangeQuiet; with `dropWhenBusy` a frame that finds a command
    // running once it holds the exchange lock is not sent (result kOk).
    [[nodiscard]] int QuietExchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                                    std::size_t* transferred, bool dropWhenBusy);
    hid::HidDevice& Current() { return m_receiverMode ? m_receiver : m_wired; }

    std::uint16_t m_blockLength = kMaxBlockLength;
    std::atomic<int> m_busy{0};   // exchanges in progress (recoil writes may overlap another command)
    std::atomic<bool> m_connected{false};
    hid::HidDevice m_wired;
    hid::HidDevice m_receiver;
    std::mutex m_exchangeLock;
    std::mutex m_secondLock;
    std::mutex m_commandLock;
    std::mutex m_lightLock;
    std::atomic<bool> m_receiverMode{false};
    std::atomic<std::uint8_t> m_packetDataLength{24};
    std::chrono::milliseconds m_endTransferDelay{10};
};

// Maps an answer's status byte onto kOk, kRejected or kDeviceError.
int StatusResult(std::span<const std::uint8_t, kFrameSize> answer);

} // namespace holta::link
