/*
 * Sends key assignments and macros to the keyboard through the command channel. Both key downloads
 * first read the device info block, which gives the key count and the macro units. They then build
 * the key table image from the last-read copy and write it in one transfer after setting the block
 * length. DownloadKeyAssignments sends the macros that the image's slots need before the table,
 * and it stops short of the table when those macros fail or do not fit. DownloadMacros turns each
 * macro image status into a result, and for built images a transfer.
 */
#include "devices/keyboard/KeyboardDownloads.h"

#include "devices/keyboard/KeyboardTransfer.h"

namespace holta::devices {

namespace {
// Byte offsets in the device info block: the key count and the number of macro memory units.
constexpr std::size_t kInfoKeyCount = 5;
constexpr std::size_t kInfoMacroUnits = 6;

[[nodiscard]] int WriteKeyTableImage(link::CommandChannel& channel, const KeyTableImage& image,
                                     std::uint8_t keyCount) {
    // A key count whose table exceeds 512 bytes is refused here as in read-all.
    const auto blockLength = static_cast<std::uint16_t>(3u * keyCount);
    // Any answer other than 1 counts as a refusal, and the key table is then not written.
    if (channel.SetBlockLength(blockLength) != 1) {
        return link::kInvalidArgument;
    }
    // Only whole key codes are sent; for example, 104 keys send 312 bytes.
    const std::span<const std::uint8_t> bytes(image.bytes.data(), image.length);
    return RunTransfer(channel, [&] { return channel.WriteKeyTable(bytes, 0); });
}
} // namespace

KeyTableDownload DownloadKeyTable(link::CommandChannel& channel, const KeyboardMaps& maps,
                                  std::span<const std::uint8_t> keyTableCopy,
                                  std::span<const store::KeyMapEntry> keys, const store::CMacroStore& macros,
                                  int bank) {
    KeyTableDownload out;
    // Only bank 0 is accepted.
    if (bank != 0) {
        out.result = link::kInvalidArgument;
        return out;
    }
    // When there is no connection, the download returns with the result the struct starts with,
    // and nothing is read or sent.
    if (!channel.IsConnected()) {
        return out;
    }
    // A table built on a key count we could not read would be garbage.
    out.result = channel.ReadDeviceInfo(out.info);
    if (out.result != link::kOk) {
        return out;
    }
    out.image = BuildKeyTableImage(keyTableCopy, out.info[kInfoKeyCount], maps, keys, macros.Macros().size());
    out.result = WriteKeyTableImage(channel, out.image, out.info[kInfoKeyCount]);
    return out;
}

KeyAssignmentDownload DownloadKeyAssignments(link::CommandChannel& channel, const KeyboardMaps& maps,
                                             std::span<const std::uint8_t> keyTableCopy,
                                             std::span<const store::KeyMapEntry> keys,
                                             const store::CMacroStore& macros) {
    KeyAssignmentDownload out;
    if (!channel.IsConnected()) {
        return out;
    }
    std::array<std::uint8_t, link::kDeviceInfoLength> info{};
    out.result = channel.ReadDeviceInfo(info);
    if (out.result != link::kOk) {
        return out;
    }
    out.image = BuildKeyTableImage(keyTableCopy, info[kInfoKeyCount], maps, keys, macros.Macros().size());
    // Macros go first because the table's macro codes name the slots that this download fills; if
    // the macros fail or do not fit, the key table on the keyboard is left as it was.
    const MacroDownload macroDownload =
        DownloadMacros(channel, macros, out.image.slotMacros, info[kInfoMacroUnits]);
    out.surplusEvents = macroDownload.surplusEvents;
    out.result = macroDownload.result;
    if (out.result != link::kOk) {
        return out;
    }
    out.result = WriteKeyTableImage(channel, out.image, info[kInfoKeyCount]);
    return out;
}

MacroDownload DownloadMacros(link::CommandChannel& channel, const store::CMacroStore& macros,
                             const std::vector<int>& slotMacros, std::uint8_t macroUnits) {
    MacroDownload out;
    // The space available for macros is the unit count read from the keyboard times
    // kMacroAreaUnit.
    const store::MacroImage image =
        macros.BuildMacroImage(slotMacros, std::size_t{macroUnits} * kMacroAreaUnit);
    switch (image.status) {
    // Having nothing to send counts as success, without checking the connection.
    case store::MacroImageStatus::NothingToSend:
        out.result = link::kOk;
        return out;
    // Macros that do not fit report how many events are over, and the result keeps its starting
    // value.
    case store::MacroImageStatus::TooLarge:
        out.surplusEvents = image.surplusEvents;
        return out;
    case store::MacroImageStatus::OutOfMemory:
        return out;
    case store::MacroImageStatus::Built:
        break;
    }
    // The connection is checked only once there is an image to send.
    if (!channel.IsConnected()) {
        return out;
    }
    // sent marks that a transfer was attempted, whatever result it gives.
    out.sent = true;
    out.result = RunTransfer(channel, [&] { return channel.WriteMacroData(image.bytes); });
    return out;
}

} // namespace holta::devices
