/*
 * Builds the list of keyboard light mode codes and sends a whole keyboard profile in three stages:
 * key assignments with macros, the settings record of the keyboard's active onboard profile, then
 * the per-key colours. Each stage runs only after the one before it succeeded. The result names
 * the stage that failed, and it keeps the key table image whenever the key stage went through.
 */
#include "devices/keyboard/KeyboardProfileDownload.h"

#include "devicelink/discovery/DeviceTables.h"
#include "devicelink/sequences/ReadSequences.h"
#include "devices/keyboard/KeyColours.h"
#include "devices/keyboard/KeyboardDownloads.h"
#include "store/LightNameLists.h"

namespace holta::devices {

std::vector<std::uint8_t> KeyboardModeCodes(const store::LightNameLists& lists) {
    std::vector<std::uint8_t> codes;
    codes.reserve(lists.effectCodes.size());
    for (const std::int32_t code : lists.effectCodes) {
        // Only the low byte of each catalogue code is kept, so 0x1A3 becomes 0xA3.
        codes.push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
    return codes;
}

KeyboardProfileDownloadResult DownloadKeyboardProfile(link::CommandChannel& channel, const KeyboardMaps& maps,
                                                      std::span<const std::uint8_t> keyTableCopy,
                                                      std::uint8_t keyCount, const KeyboardProfileImage& profile,
                                                      const store::CMacroStore& macros,
                                                      std::span<const std::uint8_t> modeCodes) {
    KeyboardProfileDownloadResult out;
    const auto assignments = DownloadKeyAssignments(channel, maps, keyTableCopy, profile.keys, macros);
    out.surplusEvents = assignments.surplusEvents;
    // Macros that do not fit count as a failed "keys" stage even when the result code itself is
    // kOk, so callers must check surplusEvents as well as result.
    if (assignments.surplusEvents > 0 || assignments.result != link::kOk) {
        out.result = assignments.result;
        out.failedStage = "keys";
        return out;
    }
    // Set before the later stages run, so a failure at settings or colours still reports the table
    // the keyboard already holds.
    out.keysWritten = true;
    out.keys = assignments.image;
    // The settings go to the onboard profile the keyboard uses now; without
    // that answer they could land on another profile's record.
    const link::SettingsReadResult current =
        link::ReadSettingsRecord(channel, static_cast<std::uint16_t>(link::DeviceKind::Keyboard));
    if (current.result != link::kOk) {
        out.result = current.result;
        out.failedStage = "settings";
        return out;
    }
    out.onboardProfile = current.activeProfile;
    // The onboard profile number read just above picks the record offset inside DownloadSettings.
    if (const int r = DownloadSettings(channel, profile.settings, out.onboardProfile, modeCodes); r != link::kOk) {
        out.result = r;
        out.failedStage = "settings";
        return out;
    }
    // The colours go last and use the same layout maps and key count as the key table.
    if (const int r = WriteKeyColours(channel, maps, keyCount, profile.colours, profile.customGroup); r != link::kOk) {
        out.result = r;
        out.failedStage = "colours";
        return out;
    }
    out.result = link::kOk;
    return out;
}

} // namespace holta::devices
