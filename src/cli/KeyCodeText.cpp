/*
 * Turns the three-byte key codes of a device key table into readable text. DescribeKeyCode
 * switches on the type byte and draws on helpers for modifier masks, mouse buttons and HID
 * keyboard usage names. Values and types it does not name fall back to hex, so every code yields
 * some text.
 */
#include "cli/KeyCodeText.h"

#include <array>
#include <cstdio>

namespace holta::cli {

namespace {
std::string Hex(unsigned value, int digits) {
    char text[16];
    // The width argument gives zero padding after "0x", so Hex(0xe9, 4) is "0x00e9".
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

// HID keyboard usages 0x04 to 0x65 (letters, digits, punctuation, function,
// navigation and keypad keys).
constexpr std::array<const char*, 0x66 - 0x04> kUsageNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Enter", "Esc", "Backspace", "Tab",
    "Space", "-", "=", "[", "]", "\\", "#", ";", "'", "`", ",", ".", "/", "Caps Lock", "F1", "F2", "F3", "F4",
    "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Print Screen", "Scroll Lock", "Pause", "Insert", "Home",
    "Page Up", "Delete", "End", "Page Down", "Right", "Left", "Down", "Up", "Num Lock", "Num /", "Num *", "Num -",
    "Num +", "Num Enter", "Num 1", "Num 2", "Num 3", "Num 4", "Num 5", "Num 6", "Num 7", "Num 8", "Num 9", "Num 0",
    "Num .", "\\ (ISO)", "Menu"};

// Entry i names bit i of the modifier byte, left-hand modifiers in bits 0 to 3 and right-hand ones
// in bits 4 to 7.
constexpr std::array<const char*, 8> kModifierNames = {"Ctrl",   "Shift",   "Alt",   "Win",
                                                       "Right Ctrl", "Right Shift", "Right Alt", "Right Win"};

// Joins the set bits' names with "+" in bit order, so 0x05 gives "Ctrl+Alt" and 0 gives an empty
// string.
std::string Modifiers(std::uint8_t bits) {
    std::string out;
    for (std::size_t i = 0; i < kModifierNames.size(); ++i) {
        if ((bits & (1u << i)) != 0) {
            out += out.empty() ? "" : "+";
            out += kModifierNames[i];
        }
    }
    return out;
}

// Only single-bit values are named; a combination such as 0x03 prints as "0x03".
std::string MouseButton(std::uint8_t bit) {
    switch (bit) {
    case 0x01:
        return "left";
    case 0x02:
        return "right";
    case 0x04:
        return "middle";
    case 0x08:
        return "back";
    case 0x10:
        return "forward";
    default:
        return Hex(bit, 2);
    }
}
} // namespace

std::string KeyboardUsageName(std::uint8_t usage) {
    if (usage >= 0x04 && usage < 0x66) {
        return kUsageNames[usage - 0x04u];
    }
    // Usages 0x68 to 0x73 are F13 to F24: 0x68 maps to 13 and 0x73 to 24. Usages 0x00 to 0x03,
    // 0x66, 0x67 and those above 0x73 fall through to hex.
    if (usage >= 0x68 && usage <= 0x73) {
        return "F" + std::to_string(usage - 0x68 + 13);
    }
    return Hex(usage, 2);
}

std::string DescribeKeyCode(std::uint8_t type, std::uint8_t code1, std::uint8_t code2) {
    switch (type) {
    case 0x10:
        return "mouse " + MouseButton(code1);
    case 0x11:
        // Bit 7 of code2 gives the direction and the low seven bits the count, so code2 0x83 reads
        // "horizontal scroll right x3".
        return std::string("horizontal scroll ") + ((code2 & 0x80) != 0 ? "right" : "left") + " x" +
               std::to_string(code2 & 0x7F);
    case 0x12:
        return std::string("wheel ") + ((code2 & 0x80) != 0 ? "down" : "up");
    case 0x13:
        return code1 == 1 ? "DPI up" : code1 == 2 ? "DPI down" : code1 == 3 ? "DPI cycle" : "DPI " + Hex(code1, 2);
    case 0x14:
        return "rapid fire, interval " + std::to_string(code1) + ", count " + std::to_string(code2);
    // Modifier mask in code1 and usage in code2: 0x20 0x03 0x29 reads "Ctrl+Shift+Esc". A zero
    // usage shows the modifiers alone, or "none" when there are none.
    case 0x20: {
        const std::string mods = Modifiers(code1);
        if (code2 == 0) {
            return mods.empty() ? "none" : mods;
        }
        return (mods.empty() ? "" : mods + "+") + KeyboardUsageName(code2);
    }
    case 0x30:
        // code1 is the low byte and code2 the high byte, so 0xe9 0x00 reads "media 0x00e9".
        return "media " + Hex(static_cast<unsigned>(code1 | (code2 << 8)), 4);
    case 0x40:
        return code1 == 1 ? "power down" : code1 == 2 ? "sleep" : code1 == 4 ? "wake" : "system " + Hex(code1, 2);
    case 0x70:
        return "macro slot " + std::to_string(code1) + " (mode " + std::to_string(code2) + ")";
    case 0x71:
        return "macro slot " + std::to_string(code1) + " x" + std::to_string(code2);
    case 0x72:
        return "gun key " + std::to_string(code1);
    case 0xA0:
        return "keyboard function " + Hex(code1, 2);
    case 0xD0:
        return "function group " + Hex(code1, 2) + " " + std::to_string(code2);
    default:
        // Unknown types show all three bytes in hex.
        return "type " + Hex(type, 2) + " " + Hex(code1, 2) + " " + Hex(code2, 2);
    }
}

} // namespace holta::cli
