/*
 * Keeps key assignments pointing at the right macro after one leaves the macro list. The in-memory
 * pass resets keys on the deleted macro to their defaults and lowers the number on keys using
 * later macros. The file pass runs it on the key list at `entryIndex` of each profile in the
 * folder's list, writes a file back only when a key changed, and counts writes that succeed and
 * fail.
 */
#include "editors/macro/MacroKeyRenumber.h"

#include "store/BasicProfile.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/ProfileList.h"

#include <system_error>

namespace holta::editors {

namespace {
constexpr std::uint8_t kMacroType = 0x70;
constexpr std::uint8_t kMacroRepeatType = 0x71;

// True only for an existing regular file whose "Device" array has a non-null element at
// entryIndex; a missing file gives false through the error code, without throwing.
bool HasEntry(const std::filesystem::path& file, int entryIndex) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return false;
    }
    const Json::Value document = store::ReadJsonFile(file);
    const Json::Value& devices = store::json::Get(document, "Device");
    return !store::json::At(devices, static_cast<Json::ArrayIndex>(entryIndex)).isNull();
}
} // namespace

bool IsMacroAssignment(const store::KeyCode& code) {
    return code.type == kMacroType || code.type == kMacroRepeatType;
}

bool KeyListUsesMacro(const std::vector<store::KeyMapEntry>& keys, int macro) {
    for (const store::KeyMapEntry& key : keys) {
        if (IsMacroAssignment(key.current.code) && key.current.code.code1 == macro) {
            return true;
        }
    }
    return false;
}

bool RenumberAfterMacroDeleted(std::vector<store::KeyMapEntry>& keys, int deleted) {
    bool changed = false;
    for (store::KeyMapEntry& key : keys) {
        store::KeyCode& code = key.current.code;
        if (!IsMacroAssignment(code)) {
            continue;
        }
        // With 2 deleted, a key on macro 2 gets its default, a key on 3 moves to 2 and a key on 1
        // stays.
        if (code.code1 == deleted) {
            // The key's own index survives the reset, so only the assignment returns to its
            // default.
            const std::uint16_t keyIndex = key.current.keyIndex;
            key.current = key.defaults;
            key.current.keyIndex = keyIndex;
            changed = true;
        } else if (code.code1 > deleted) {
            --code.code1;
            changed = true;
        }
    }
    return changed;
}

ProfileRenumberResult RenumberProfilesAfterMacroDeleted(const std::filesystem::path& userDeviceFolder,
                                                        int deleted, int entryIndex) {
    ProfileRenumberResult result;
    // Only the listing is used: kind and default profile do not matter for it.
    const store::CProfileList list(0, userDeviceFolder, {});
    const int count = list.GetProfileCount();
    for (int i = 0; i < count; ++i) {
        const auto file = list.GetProfileFilePath(i);
        if (!file || !HasEntry(*file, entryIndex)) {
            continue;
        }
        store::CBasicProfiledata profile;
        profile.SetEntryIndex(entryIndex);
        profile.LoadScratchProfile(*file);
        std::vector<store::KeyMapEntry> keys = profile.ReadScratchKeyList();
        // Profiles without a changed key are not written back.
        if (!RenumberAfterMacroDeleted(keys, deleted)) {
            continue;
        }
        profile.WriteScratchKeyList(keys);
        if (profile.SaveScratchTo(*file)) {
            ++result.rewritten;
        } else {
            ++result.failed;
        }
    }
    return result;
}

} // namespace holta::editors
