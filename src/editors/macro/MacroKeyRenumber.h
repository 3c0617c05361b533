#pragma once

#include "store/ProfileRecords.h"

#include <filesystem>
#include <vector>

namespace holta::editors {

// Key assignments name a macro by its position in the macro list (code1 of
// the two macro types), so deleting one moves the numbers behind it.

[[nodiscard]] bool IsMacroAssignment(const store::KeyCode& code);
[[nodiscard]] bool KeyListUsesMacro(const std::vector<store::KeyMapEntry>& keys, int macro);

// After macro `deleted` is gone: keys on it fall back to their default
// assignment, keys on a later macro point one place lower. True when any key
// changed.
bool RenumberAfterMacroDeleted(std::vector<store::KeyMapEntry>& keys, int deleted);

struct ProfileRenumberResult {
    int rewritten = 0; // profile files whose key list changed and was written
    int failed = 0;    // profile files that needed a change but could not be written
};

// The same for the stored key list of every profile named in the folder's
// profile list. Files that are missing or hold no entry at `entryIndex` are
// left alone (they hold no key that could point at a macro).
[[nodiscard]] ProfileRenumberResult
RenumberProfilesAfterMacroDeleted(const std::filesystem::path& userDeviceFolder, int deleted, int entryIndex);

} // namespace holta::editors
