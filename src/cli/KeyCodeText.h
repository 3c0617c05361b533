#pragma once

#include <cstdint>
#include <string>

namespace holta::cli {

// A readable description of a 3-byte key-assignment code as the device
// stores it: "key A", "Ctrl+Shift+Esc", "mouse left", "macro slot 2 (mode 0)",
// "media 0x00e9", ... Unknown types show their bytes.
std::string DescribeKeyCode(std::uint8_t type, std::uint8_t code1, std::uint8_t code2);

// Name of a HID keyboard usage ("A", "F1", "Enter", "Num 7"); hex when unnamed.
std::string KeyboardUsageName(std::uint8_t usage);

} // namespace holta::cli
