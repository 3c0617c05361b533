/*
 * Holds the factory code of every layout position as a table built at compile time. Every position
 * starts as 20 00 00, and only the positions listed in kAssigned are overwritten. Usage and
 * Modifier both build keyboard-key codes, and the remaining entries are written out as raw
 * three-byte codes. KeyboardDefaultCode reads single entries from this table with a bounds check,
 * and KeyboardDefaultLayout hands out the whole table.
 */
#include "devices/keyboard/KeyboardDefaultLayout.h"

namespace holta::devices {

namespace {

using store::KeyCode;

// Usage puts its value in code2 with code1 zero. Modifier puts its bit in code1 with code2 zero;
// for example, Modifier(kLeftShift) is 20 02 00.
constexpr KeyCode Usage(std::uint8_t usage) {
    return KeyCode{codetype::kKeyboardKey, 0x00, usage};
}
constexpr KeyCode Modifier(std::uint8_t bit) {
    return KeyCode{codetype::kKeyboardKey, bit, 0x00};
}

// A position and its factory code, used to list only the positions that differ from the empty
// code.
struct Entry {
    std::size_t position;
    KeyCode code;
};

// Positions not listed hold 20 00 00 (no key there).
// clang-format off
constexpr Entry kAssigned[] = {
    {0, Usage(0x29)},   {1, Usage(0x3A)},   {2, Usage(0x3B)},   {3, Usage(0x3C)},   {4, Usage(0x3D)},
    {5, Usage(0x3E)},   {6, Usage(0x3F)},   {7, Usage(0x40)},   {8, Usage(0x41)},   {9, Usage(0x42)},
    {10, Usage(0x43)},  {11, Usage(0x44)},  {12, Usage(0x45)},  {13, Usage(0x46)},  {14, Usage(0x47)},
    {15, Usage(0x48)},  {16, KeyCode{0xA0, 0x1B, 0x00}},    {17, KeyCode{0xA0, 0x24, 0x00}},
    {21, Usage(0x35)},  {22, Usage(0x1E)},  {23, Usage(0x1F)},  {24, Usage(0x20)},  {25, Usage(0x21)},
    {26, Usage(0x22)},  {27, Usage(0x23)},  {28, Usage(0x24)},  {29, Usage(0x25)},  {30, Usage(0x26)},
    {31, Usage(0x27)},  {32, Usage(0x2D)},  {33, Usage(0x2E)},  {34, Usage(0x2A)},  {35, Usage(0x49)},
    {36, Usage(0x4A)},  {37, Usage(0x4B)},  {38, Usage(0x53)},  {39, Usage(0x54)},  {40, Usage(0x55)},
    {41, Usage(0x56)},  {42, Usage(0x2B)},  {43, Usage(0x14)},  {44, Usage(0x1A)},  {45, Usage(0x08)},
    {46, Usage(0x15)},  {47, Usage(0x17)},  {48, Usage(0x1C)},  {49, Usage(0x18)},  {50, Usage(0x0C)},
    {51, Usage(0x12)},  {52, Usage(0x13)},  {53, Usage(0x2F)},  {54, Usage(0x30)},  {55, Usage(0x31)},
    {56, Usage(0x4C)},  {57, Usage(0x4D)},  {58, Usage(0x4E)},  {59, Usage(0x5F)},  {60, Usage(0x60)},
    {61, Usage(0x61)},  {62, Usage(0x32)},  {63, Usage(0x39)},  {64, Usage(0x04)},  {65, Usage(0x16)},
    {66, Usage(0x07)},  {67, Usage(0x09)},  {68, Usage(0x0A)},  {69, Usage(0x0B)},  {70, Usage(0x0D)},
    {71, Usage(0x0E)},  {72, Usage(0x0F)},  {73, Usage(0x33)},  {74, Usage(0x34)},  {75, Usage(0x28)},
    {76, Usage(0x5C)},  {77, Usage(0x5D)},  {78, Usage(0x5E)},  {79, Usage(0x8A)},  {80, Usage(0x8B)},
    {81, Usage(0x90)},  {82, Usage(0x91)},  {83, Usage(0x88)},  {84, Modifier(modifier::kLeftShift)},
    {85, Usage(0x1D)},  {86, Usage(0x1B)},  {87, Usage(0x06)},  {88, Usage(0x19)},  {89, Usage(0x05)},
    {90, Usage(0x11)},  {91, Usage(0x10)},  {92, Usage(0x36)},  {93, Usage(0x37)},  {94, Usage(0x38)},
    {95, Modifier(modifier::kRightShift)},  {96, Usage(0x52)},  {97, Usage(0x59)},  {98, Usage(0x5A)},
    {99, Usage(0x5B)},  {100, Usage(0x87)}, {101, Usage(0x89)}, {102, Usage(0x64)}, {103, Usage(0x85)},
    {105, Modifier(modifier::kLeftCtrl)},   {106, Modifier(modifier::kLeftWin)},
    {107, Modifier(modifier::kLeftAlt)},    {108, Usage(0x2C)}, {109, Modifier(modifier::kRightAlt)},
    {110, KeyCode{0xA0, 0x01, 0x00}},       {111, Usage(0x65)}, {112, Modifier(modifier::kRightCtrl)},
    {113, Usage(0x50)}, {114, Usage(0x51)}, {115, Usage(0x4F)}, {116, Usage(0x62)}, {117, Usage(0x63)},
    {118, Usage(0x58)}, {119, Usage(0x57)}, {120, KeyCode{0xD0, 0xA2, 0x01}}, {121, KeyCode{0xD0, 0xA2, 0x02}},
    {122, KeyCode{0xD0, 0xA2, 0x03}},       {123, KeyCode{0xD0, 0xA2, 0x04}}, {124, KeyCode{0xD0, 0xA2, 0x05}},
    {125, Modifier(modifier::kRightWin)},
};
// clang-format on

constexpr std::array<KeyCode, kKeyboardLayoutKeys> BuildLayout() {
    // Usage(0x00) is 20 00 00, the code of a position with no key.
    std::array<KeyCode, kKeyboardLayoutKeys> layout{};
    for (KeyCode& code : layout) {
        code = Usage(0x00);
    }
    // A later entry for the same position would win. Because the table is built during constant
    // evaluation, a position beyond 169 stops compilation instead of writing out of bounds.
    for (const Entry& entry : kAssigned) {
        layout[entry.position] = entry.code;
    }
    return layout;
}

// Since the table is computed at compile time, it is ready before any dynamic initialization could
// call KeyboardDefaultLayout.
constexpr std::array<KeyCode, kKeyboardLayoutKeys> kLayout = BuildLayout();

} // namespace

const std::array<store::KeyCode, kKeyboardLayoutKeys>& KeyboardDefaultLayout() {
    return kLayout;
}

// Positions at or beyond 170 answer 20 00 00 instead of indexing past the table.
store::KeyCode KeyboardDefaultCode(std::size_t layoutPosition) {
    return layoutPosition < kLayout.size() ? kLayout[layoutPosition] : Usage(0x00);
}

} // namespace holta::devices
