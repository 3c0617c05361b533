// Feeds arbitrary answer reports to the read sequences of every device kind.
#include "devicelink/sequences/ReadSequences.h"
#include "devicelink/testing/ScriptedAnswers.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// Byte 0 picks the device kind and the low bit of byte 1 picks receiver or wired; the remaining
// bytes become the scripted answers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t kindSelector = data[0];
    const bool receiver = (data[1] & 1) != 0;
    data += 2;
    size -= 2;
    // Chunks: one length byte, then that many bytes of report.
    std::deque<std::vector<std::uint8_t>> reports;
    while (size > 0) {
        // The length is clamped to what is left, so a short tail still forms a report; for
        // example, remaining bytes {5, a, b} give one report {a, b}.
        const std::size_t n = std::min<std::size_t>(data[0], size - 1);
        reports.emplace_back(data + 1, data + 1 + n);
        data += 1 + n;
        size -= 1 + n;
    }
    static constexpr std::uint16_t kKinds[] = {1, 2, 3, 6, 7, 9};
    // Any selector byte maps onto one of the six kinds by taking it modulo 6.
    const std::uint16_t kind = kKinds[kindSelector % 6];

    holta::hid::ScriptedAnswerTransport transport(std::move(reports));
    holta::link::CommandChannel channel;
    auto& record = receiver ? channel.Receiver() : channel.Wired();
    // A record that fails to open ends the input quietly.
    if (!record.Open(transport, holta::hid::ScriptedAnswerTransport::Path())) {
        return 0;
    }
    // Zero end-of-transfer delay keeps each input from waiting.
    channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    channel.SetConnected(true);
    channel.SetConnectionMode(receiver ? 2 : 1);
    // The results are discarded; only what happens while the answers are consumed matters here.
    [[maybe_unused]] const auto all = holta::link::ReadAll(channel, kind);
    [[maybe_unused]] const auto settings = holta::link::ReadSettingsRecord(channel, kind);
    return 0;
}
