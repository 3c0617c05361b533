/*
 * Runs the fixed read sequences on a command channel: ReadAll walks begin, information block,
 * tables and end for one device kind, and ReadSettingsRecord reads the active onboard profile
 * number and then that profile's record. Both return their result struct by value, filled as far
 * as the sequence got.
 */
#include "devicelink/sequences/ReadSequences.h"

#include "devicelink/discovery/DeviceTables.h"

namespace holta::link {

namespace {
constexpr std::size_t kTableBufferSize = 512;
constexpr std::size_t kKeyRecordLength = 26;
constexpr std::size_t kKeyRecordStride = 25;
constexpr std::size_t kMouseRecordLength = 71;
constexpr std::size_t kMouseRecordStride = 128;

// Keeps the first failure while the sequence goes on.
void Note(int& first, int result) {
    if (first == kOk && result != kOk) {
        first = result;
    }
}
} // namespace

ReadAllResult ReadAll(CommandChannel& channel, std::uint16_t kind) {
    ReadAllResult out;
    // A headset returns kOk with performed still false, so nothing is read from it.
    if (kind == static_cast<std::uint16_t>(DeviceKind::Headset)) {
        out.result = kOk;
        return out;
    }
    if (!channel.IsConnected()) {
        return out;
    }
    if (IsMouseKind(kind) && channel.InReceiverMode() && !channel.QueryReceiverLink()) {
        out.result = kUnreachable;
        return out;
    }
    out.performed = true;
    // Set to kOk before the first Note, because the default kNoAnswer would stop Note from
    // recording any failure.
    out.result = kOk;
    Note(out.result, channel.BeginTransfer());
    Note(out.result, channel.ReadDeviceInfo(out.info));
    if (IsKeyboardKind(kind) || IsMouseKind(kind)) {
        out.keyTable.assign(kTableBufferSize, 0);
        // Three bytes per key from info byte 5: a count of 20 asks for a block length of 60.
        const auto blockLength = static_cast<std::uint16_t>(3u * out.info[5]);
        // Any answer other than 1 ends the sequence here, and kInvalidArgument is recorded only
        // when nothing failed earlier.
        if (channel.SetBlockLength(blockLength) != 1) {
            Note(out.result, kInvalidArgument);
            return out;
        }
        Note(out.result, channel.ReadKeyTable(out.keyTable));
        if (IsKeyboardKind(kind)) {
            out.keyLedTable.assign(kTableBufferSize, 0);
            Note(out.result, channel.ReadKeyLedTable(out.keyLedTable));
        }
    }
    Note(out.result, channel.EndTransfer());
    return out;
}

SettingsReadResult ReadSettingsRecord(CommandChannel& channel, std::uint16_t kind) {
    SettingsReadResult out;
    if (!channel.IsConnected()) {
        return out;
    }
    std::uint8_t active = 0;
    out.result = channel.ReadSettings(std::span<std::uint8_t>(&active, 1), 0);
    // A failed profile read returns that result, with activeProfile and offset left at 0.
    if (out.result != kOk) {
        return out;
    }
    out.activeProfile = active;
    const bool mouse = IsMouseKind(kind);
    // The active profile picks the record: profile 2 on a keyboard reads at offset 50, profile 1
    // on a mouse at 128.
    out.offset = static_cast<std::uint16_t>(active * (mouse ? kMouseRecordStride : kKeyRecordStride));
    out.record.assign(mouse ? kMouseRecordLength : kKeyRecordLength, 0);
    out.result = channel.ReadSettings(out.record, out.offset);
    return out;
}

} // namespace holta::link
