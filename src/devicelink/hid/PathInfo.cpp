/*
 * Reads numbers out of interface path text and builds that text. PathNumber finds a marker without
 * regard to case and parses the hexadecimal digits after it. MakePathSuffix formats the suffix
 * those markers are later found in, and PathNode keeps the part before the '?'.
 */
#include "devicelink/hid/PathInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace holta::hid {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

bool EqualsIgnoreCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}
} // namespace

std::uint16_t PathNumber(std::string_view path, std::string_view marker) {
    // Only the first match counts, and characters are compared through tolower, so "VID_" and
    // "vid_" both match.
    const auto it = std::search(path.begin(), path.end(), marker.begin(), marker.end(), EqualsIgnoreCase);
    if (it == path.end()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (auto p = it + static_cast<std::ptrdiff_t>(marker.size()); p != path.end(); ++p) {
        const int digit = HexDigit(*p);
        if (digit < 0) {
            break;
        }
        // Masking to 20 bits keeps a long digit run from overflowing, and the final mask keeps the
        // last four digits: "vid_1320f" builds 0x1320F and returns 0x320F.
        value = ((value << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFFFu;
    }
    return static_cast<std::uint16_t>(value & 0xFFFFu);
}

std::string MakePathSuffix(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t interfaceNumber,
                           std::uint16_t collectionNumber) {
    char text[64];
    // Lower-case hex, padded to four digits for the IDs and two for interface and collection.
    std::snprintf(text, sizeof text, "?vid_%04x&pid_%04x&mi_%02x&col%02x", vendorId, productId, interfaceNumber,
                  collectionNumber);
    return text;
}

std::string_view PathNode(std::string_view path) {
    const auto mark = path.find('?');
    return mark == std::string_view::npos ? path : path.substr(0, mark);
}

} // namespace holta::hid
