/*
 * Turns the editor's key list into the bytes of the keyboard's key table and repairs assignments
 * to macros that no longer exist. The build starts from the key table as last read, so positions
 * without a mapped key keep the keyboard's codes. It then overlays each mapped key and renumbers
 * the macros in use into device slots. DropMissingMacroAssignments applies the same fallback rule
 * to the list itself.
 */
#include "devices/keyboard/KeyTableImage.h"

#include <algorithm>

namespace holta::devices {

store::KeyCode FallbackCode(std::size_t layoutPosition, const store::KeyMapEntry& entry) {
    // A default that is a macro could dangle just as well; the factory code cannot.
    if (IsMacroCode(entry.defaults.code)) {
        return KeyboardDefaultCode(layoutPosition);
    }
    return entry.defaults.code;
}

KeyTableImage BuildKeyTableImage(std::span<const std::uint8_t> keyTableCopy, std::size_t keyCount,
                                 const KeyboardMaps& maps, std::span<const store::KeyMapEntry> keys,
                                 std::size_t macroCount) {
    KeyTableImage image;
    image.length = 3 * std::min(keyCount, kKeyTablePositions);
    // Only what both the read copy and the image length allow is copied; any bytes beyond the copy
    // stay zero.
    const std::size_t copied = std::min(image.length, keyTableCopy.size());
    std::copy_n(keyTableCopy.begin(), copied, image.bytes.begin());

    const std::size_t count = std::min(keys.size(), maps.position.size());
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t k = maps.position[j];
        if (k == kNoCounterpart || 3 * k + 3 > image.bytes.size()) {
            continue;
        }
        store::KeyCode code = keys[j].current.code;
        // Keys using macros 4, 1, 4 in layout order give slotMacros {4, 1}, and their code1
        // becomes 0, 1, 0.
        if (IsMacroCode(code)) {
            if (NamesExistingMacro(code, macroCount)) {
                const int macro = code.code1;
                auto slot = std::find(image.slotMacros.begin(), image.slotMacros.end(), macro);
                if (slot == image.slotMacros.end()) {
                    slot = image.slotMacros.insert(image.slotMacros.end(), macro);
                }
                code.code1 = static_cast<std::uint8_t>(slot - image.slotMacros.begin());
            } else {
                // A missing macro never reaches the device; the key gets its stored default, or
                // its factory code when that default is itself a macro.
                code = FallbackCode(j, keys[j]);
            }
        }
        image.bytes[3 * k] = code.type;
        image.bytes[3 * k + 1] = code.code1;
        image.bytes[3 * k + 2] = code.code2;
    }
    return image;
}

int DropMissingMacroAssignments(std::vector<store::KeyMapEntry>& keys, std::size_t macroCount) {
    int changed = 0;
    // The layout position j passed to FallbackCode is the list index, so the list must be in
    // layout order.
    for (std::size_t j = 0; j < keys.size(); ++j) {
        store::KeyCode& code = keys[j].current.code;
        if (IsMacroCode(code) && !NamesExistingMacro(code, macroCount)) {
            code = FallbackCode(j, keys[j]);
            ++changed;
        }
    }
    return changed;
}

} // namespace holta::devices
