/*
 * Looks up rows of the shared key code table by scan key, virtual key or assignment code. Each
 * lookup is a linear search that returns the index of the first matching row.
 */
#include "platform/input/KeyCodeTable.h"

#include <algorithm>

namespace holta::platform {

namespace {

template <typename Match>
std::optional<KeyRow> FindRow(Match match) {
    const auto it = std::find_if(kKeyCodeTable.begin(), kKeyCodeTable.end(), match);
    if (it == kKeyCodeTable.end()) {
        return std::nullopt;
    }
    // The row index is the iterator's distance from the start of the array.
    return static_cast<KeyRow>(it - kKeyCodeTable.begin());
}

}  // namespace

const std::array<KeyCodeRow, kKeyCodeRowCount>& KeyCodeTable() {
    return kKeyCodeTable;
}

std::optional<KeyRow> RowForScanKey(ScanKey key) {
    return FindRow([key](const KeyCodeRow& row) { return row.scan == key; });
}

std::optional<KeyRow> RowForVirtualKey(std::uint16_t virtualKey) {
    // 0x00 and 0xFF are rejected before the search, since a first match among several placeholder
    // rows would stand for no single key.
    if (virtualKey == 0x00 || virtualKey == 0xFF) {
        return std::nullopt;
    }
    return FindRow([virtualKey](const KeyCodeRow& row) { return row.virtualKey == virtualKey; });
}

std::optional<KeyRow> RowForKeyCode(KeyCode code) {
    return FindRow([code](const KeyCodeRow& row) { return row.code == code; });
}

}  // namespace holta::platform
