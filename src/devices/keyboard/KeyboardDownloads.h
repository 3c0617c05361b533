#pragma once

#include "devicelink/channel/CommandChannel.h"
#include "devices/keyboard/KeyTableImage.h"
#include "devices/keyboard/KeyboardMaps.h"
#include "store/MacroStore.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace holta::devices {

// Macro area size unit of information byte 6.
inline constexpr std::size_t kMacroAreaUnit = 128;

struct KeyTableDownload {
    int result = link::kNoAnswer;
    std::array<std::uint8_t, link::kDeviceInfoLength> info{}; // as read just before the write
    KeyTableImage image;                                      // what was (or would have been) written
};

// Reads the information block again, builds the key table image of `keys`
// (macro numbers checked against the macro list of `macros` as it is now)
// and writes it as bank `bank`. Only bank 0 exists: any other is refused
// with kInvalidArgument before anything is sent. Not connected: kNoAnswer,
// nothing sent.
[[nodiscard]] KeyTableDownload DownloadKeyTable(link::CommandChannel& channel, const KeyboardMaps& maps,
                                                std::span<const std::uint8_t> keyTableCopy,
                                                std::span<const store::KeyMapEntry> keys,
                                                const store::CMacroStore& macros, int bank = 0);

struct MacroDownload {
    int result = link::kNoAnswer;
    bool sent = false;     // an image was written (or its write was attempted)
    int surplusEvents = 0; // > 0: the macros do not fit and nothing was sent
};

// Writes the macro area image of `slotMacros` (macro numbers in device slot
// order, as a key table image hands them out) to an area of
// `macroUnits` × 128 bytes, framed by begin and end of transfer. No macros
// to send: kOk, nothing sent. Too large: kNoAnswer and the surplus event
// count, nothing sent.
[[nodiscard]] MacroDownload DownloadMacros(link::CommandChannel& channel, const store::CMacroStore& macros,
                                           const std::vector<int>& slotMacros, std::uint8_t macroUnits);

struct KeyAssignmentDownload {
    int result = link::kNoAnswer;
    int surplusEvents = 0; // > 0: the macros do not fit; nothing was sent
    KeyTableImage image;
};

// A key list with the macros it uses, as the page's save-and-download does:
// one information read, then the macro area, then the key table. The key
// table is sent only when the macros are on the device, so no key ever
// points at a slot that holds another macro or none.
[[nodiscard]] KeyAssignmentDownload DownloadKeyAssignments(link::CommandChannel& channel,
                                                           const KeyboardMaps& maps,
                                                           std::span<const std::uint8_t> keyTableCopy,
                                                           std::span<const store::KeyMapEntry> keys,
                                                           const store::CMacroStore& macros);

} // namespace holta::devices
