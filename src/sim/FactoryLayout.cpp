/*
 * Builds the simulator's factory tables: a compile-time default key code for each keyboard layout
 * position, two fixed scrambles mapping layout positions to keyboard positions and keyboard
 * positions to LED numbers, and the mouse's button codes and storage positions. Each lookup checks
 * its argument and returns a fallback value instead of reading past a table, except the layout
 * scramble, which wraps instead.
 */
#include "sim/FactoryLayout.h"

namespace holta::sim {

namespace {

// First byte of every code built by Usage or Modifier.
constexpr std::uint8_t kKey = 0x20;

// Usage(0x29) gives {0x20, 0x00, 0x29}: the value sits in the third byte, while Modifier puts its
// bit in the second, for example Modifier(0x02) gives {0x20, 0x02, 0x00}.
constexpr KeyCodeBytes Usage(std::uint8_t usage) { return {kKey, 0x00, usage}; }
constexpr KeyCodeBytes Modifier(std::uint8_t bit) { return {kKey, bit, 0x00}; }

// Layout positions not listed keep 20 00 00 (a key without a function).
constexpr std::array<KeyCodeBytes, kKeyboardKeyCount> MakeDefaultLayout() {
    std::array<KeyCodeBytes, kKeyboardKeyCount> t{};
    // Filled first so positions never assigned below (18 to 20, 104, and 126 onward) keep the
    // blank code.
    for (auto& code : t) {
        code = {kKey, 0x00, 0x00};
    }
    t[0] = Usage(0x29);
    for (std::size_t j = 1; j <= 15; ++j) {   // F1-F12, Print Screen, Scroll Lock, Pause
        // j = 1 stores 0x3A at position 1 and j = 15 stores 0x48 at position 15.
        t[j] = Usage(static_cast<std::uint8_t>(0x3A + j - 1));
    }
    t[16] = {0xA0, 0x1B, 0x00};
    t[17] = {0xA0, 0x24, 0x00};
    const std::uint8_t row21[] = {0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                                  0x2D, 0x2E, 0x2A, 0x49, 0x4A, 0x4B, 0x53, 0x54, 0x55, 0x56};
    // The rows sit end to end: 21 to 41, 42 to 61, 62 to 83, 85 to 94, 96 to 103 and 113 to 119,
    // so lengthening one row would overwrite the start of the next.
    for (std::size_t i = 0; i < std::size(row21); ++i) {
        t[21 + i] = Usage(row21[i]);
    }
    const std::uint8_t row42[] = {0x2B, 0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13,
                                  0x2F, 0x30, 0x31, 0x4C, 0x4D, 0x4E, 0x5F, 0x60, 0x61};
    for (std::size_t i = 0; i < std::size(row42); ++i) {
        t[42 + i] = Usage(row42[i]);
    }
    const std::uint8_t row62[] = {0x32, 0x39, 0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F,
                                  0x33, 0x34, 0x28, 0x5C, 0x5D, 0x5E, 0x8A, 0x8B, 0x90, 0x91, 0x88};
    for (std::size_t i = 0; i < std::size(row62); ++i) {
        t[62 + i] = Usage(row62[i]);
    }
    t[84] = Modifier(0x02);
    const std::uint8_t row85[] = {0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10, 0x36, 0x37, 0x38};
    for (std::size_t i = 0; i < std::size(row85); ++i) {
        t[85 + i] = Usage(row85[i]);
    }
    t[95] = Modifier(0x20);
    const std::uint8_t row96[] = {0x52, 0x59, 0x5A, 0x5B, 0x87, 0x89, 0x64, 0x85};
    for (std::size_t i = 0; i < std::size(row96); ++i) {
        t[96 + i] = Usage(row96[i]);
    }
    t[105] = Modifier(0x01);
    t[106] = Modifier(0x08);
    t[107] = Modifier(0x04);
    t[108] = Usage(0x2C);
    t[109] = Modifier(0x40);
    t[110] = {0xA0, 0x01, 0x00};
    t[111] = Usage(0x65);
    t[112] = Modifier(0x10);
    const std::uint8_t row113[] = {0x50, 0x51, 0x4F, 0x62, 0x63, 0x58, 0x57};
    for (std::size_t i = 0; i < std::size(row113); ++i) {
        t[113 + i] = Usage(row113[i]);
    }
    for (std::uint8_t g = 1; g <= 5; ++g) {
        // Fills positions 120 to 124 with {0xD0, 0xA2, 1} through {0xD0, 0xA2, 5}.
        t[119 + g] = {0xD0, 0xA2, g};
    }
    t[125] = Modifier(0x80);
    return t;
}

// Evaluated at compile time, so an index past the array in MakeDefaultLayout stops the build
// instead of failing at run time.
constexpr auto kDefaultLayout = MakeDefaultLayout();

// 37 and 13 are coprime with 170, so both maps are permutations of 0-169.
constexpr std::size_t kPositionStride = 37;
// Layout 0 maps to 11, layout 1 to 48 and layout 5 to (185 + 11) % 170 = 26.
constexpr std::size_t kPositionShift = 11;
constexpr std::size_t kLedStride = 13;
// Keyboard position 0 has LED 5 and position 13 has (169 + 5) % 170 = 4.
constexpr std::size_t kLedShift = 5;

constexpr std::array<KeyCodeBytes, kMouseButtonCount> kMouseButtons = {{
    {0x10, 0x01, 0x00},   // left
    {0x10, 0x02, 0x00},   // right
    {0x10, 0x04, 0x00},   // middle
    {0x10, 0x10, 0x00},   // forward
    {0x10, 0x08, 0x00},   // back
    {0x13, 0x01, 0x00},   // DPI up
    {0x13, 0x02, 0x00},   // DPI down
    {0x13, 0x03, 0x00},   // DPI cycle
    {0xA0, 0x1B, 0x00},   // game mode
    {0x16, 0x90, 0x01},   // M8
    {0x14, 0x78, 0x02},   // auto-fire
}};

// Where the mouse keeps each button; positions 5 and 6 hold the wheel, 10, 11
// and 15 are unused.
constexpr std::array<std::size_t, kMouseButtonCount> kMouseButtonPositions = {0, 1, 2, 4, 3, 7, 8, 9, 12, 13, 14};

} // namespace

KeyCodeBytes KeyboardDefaultCode(std::size_t layoutPosition) {
    // Positions past the table get the same blank code as unassigned ones.
    return layoutPosition < kDefaultLayout.size() ? kDefaultLayout[layoutPosition] : KeyCodeBytes{kKey, 0x00, 0x00};
}

std::size_t KeyboardPositionOfLayout(std::size_t layoutPosition) {
    // No range check: larger values wrap, so 170 maps to 11 just like 0.
    return (layoutPosition * kPositionStride + kPositionShift) % kKeyboardKeyCount;
}

std::uint8_t KeyboardLedOfPosition(std::size_t keyboardPosition) {
    if (keyboardPosition >= kKeyboardKeyCount) {
        return kNoLed;
    }
    // The product stays below 170 × 13 before the modulo, so the result always fits in a byte.
    return static_cast<std::uint8_t>((keyboardPosition * kLedStride + kLedShift) % kKeyboardKeyCount);
}

KeyCodeBytes MouseButtonCode(std::size_t button) {
    // An unknown button gives a default-constructed code rather than one of the table's entries.
    return button < kMouseButtons.size() ? kMouseButtons[button] : KeyCodeBytes{};
}

std::size_t MousePositionOfButton(std::size_t button) {
    // Button 3 is stored at position 4 and button 4 at position 3; an unknown button gets
    // kMouseKeyCount instead of a table entry.
    return button < kMouseButtonPositions.size() ? kMouseButtonPositions[button] : kMouseKeyCount;
}

} // namespace holta::sim
