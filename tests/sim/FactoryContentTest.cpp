/*
 * Checks the simulated firmware's factory content. Each keyboard layout index maps to a distinct
 * permuted table position whose three bytes hold that key's default code, and LED numbers form a
 * permutation. Mouse buttons sit at distinct positions, and each device kind exposes only its own
 * areas, at fixed sizes.
 */
#include "sim/FactoryLayout.h"
#include "sim/SimFirmware.h"

#include <gtest/gtest.h>

#include <set>

namespace holta::sim {
namespace {

// KeyboardPositionOfLayout must map layout indexes one to one onto positions below
// kKeyboardKeyCount. Fewer than three fixed points means that mixing up layout order and table
// order shows almost everywhere.
TEST(FactoryContent, KeyboardPositionsArePermutedNotIdentity) {
    std::set<std::size_t> positions;
    std::size_t fixedPoints = 0;
    for (std::size_t j = 0; j < kKeyboardKeyCount; ++j) {
        const std::size_t k = KeyboardPositionOfLayout(j);
        EXPECT_LT(k, kKeyboardKeyCount);
        positions.insert(k);
        fixedPoints += k == j ? 1 : 0;
    }
    EXPECT_EQ(positions.size(), kKeyboardKeyCount);
    EXPECT_LT(fixedPoints, 3u);
}

TEST(FactoryContent, KeyboardKeyTableHoldsEveryDefaultAtItsPosition) {
    const SimFirmware fw(SimKind::Keyboard);
    const auto table = fw.KeyTable();
    ASSERT_EQ(table.size(), 512u);
    for (std::size_t j = 0; j < kKeyboardKeyCount; ++j) {
        const std::size_t k = KeyboardPositionOfLayout(j);
        const KeyCodeBytes code = KeyboardDefaultCode(j);
        // Entries are three bytes wide, so the key at position k occupies bytes 3k to 3k+2, e.g.
        // position 10 uses bytes 30 to 32.
        EXPECT_EQ(table[3 * k], code[0]) << "layout " << j;
        EXPECT_EQ(table[3 * k + 1], code[1]) << "layout " << j;
        EXPECT_EQ(table[3 * k + 2], code[2]) << "layout " << j;
    }
    // Spot checks of the default layout itself.
    EXPECT_EQ(KeyboardDefaultCode(0), (KeyCodeBytes{0x20, 0x00, 0x29}));
    EXPECT_EQ(KeyboardDefaultCode(15), (KeyCodeBytes{0x20, 0x00, 0x48}));
    EXPECT_EQ(KeyboardDefaultCode(19), (KeyCodeBytes{0x20, 0x00, 0x00}));
    EXPECT_EQ(KeyboardDefaultCode(83), (KeyCodeBytes{0x20, 0x00, 0x88}));
    EXPECT_EQ(KeyboardDefaultCode(84), (KeyCodeBytes{0x20, 0x02, 0x00}));
    EXPECT_EQ(KeyboardDefaultCode(103), (KeyCodeBytes{0x20, 0x00, 0x85}));
    EXPECT_EQ(KeyboardDefaultCode(119), (KeyCodeBytes{0x20, 0x00, 0x57}));
    EXPECT_EQ(KeyboardDefaultCode(124), (KeyCodeBytes{0xD0, 0xA2, 0x05}));
    EXPECT_EQ(KeyboardDefaultCode(125), (KeyCodeBytes{0x20, 0x80, 0x00}));
    EXPECT_EQ(KeyboardDefaultCode(126), (KeyCodeBytes{0x20, 0x00, 0x00}));
    // 512 bytes hold 170 three-byte entries in 510 bytes, leaving bytes 510 and 511, which stay
    // zero.
    EXPECT_EQ(std::vector<std::uint8_t>(table.begin() + 510, table.end()), (std::vector<std::uint8_t>{0, 0}));
}

TEST(FactoryContent, KeyboardLedsArePermutedAndDistinct) {
    const SimFirmware fw(SimKind::Keyboard);
    const auto leds = fw.KeyLedTable();
    // There are kKeyboardKeyCount distinct values, all below that count, so the LED numbers are
    // exactly a permutation of 0 to count-1; the entry after them holds kNoLed.
    std::set<std::uint8_t> seen(leds.begin(), leds.begin() + kKeyboardKeyCount);
    EXPECT_EQ(seen.size(), kKeyboardKeyCount);
    EXPECT_LT(*seen.rbegin(), kKeyboardKeyCount);
    EXPECT_EQ(leds[kKeyboardKeyCount], kNoLed);
}

TEST(FactoryContent, MouseButtonsSitAtTheirPositions) {
    const SimFirmware fw(SimKind::Mouse);
    const auto table = fw.KeyTable();
    const auto info = fw.InfoBlock();
    // Info byte 5 reports the mouse's key count, the bound for every button position.
    EXPECT_EQ(info[5], kMouseKeyCount);
    std::set<std::size_t> positions;
    for (std::size_t b = 0; b < kMouseButtonCount; ++b) {
        const std::size_t k = MousePositionOfButton(b);
        ASSERT_LT(k, kMouseKeyCount);
        positions.insert(k);
        const KeyCodeBytes code = MouseButtonCode(b);
        EXPECT_EQ((KeyCodeBytes{table[3 * k], table[3 * k + 1], table[3 * k + 2]}), code) << "button " << b;
    }
    EXPECT_EQ(positions.size(), kMouseButtonCount);
    EXPECT_EQ(MouseButtonCode(10), (KeyCodeBytes{0x14, 0x78, 0x02}));
}

TEST(FactoryContent, AreasPerKind) {
    const SimFirmware keyboard(SimKind::Keyboard);
    const SimFirmware mouse(SimKind::Mouse);
    const SimFirmware pad(SimKind::MousePad);
    const SimFirmware headset(SimKind::Headset);
    EXPECT_EQ(keyboard.InfoBlock().size(), 34u);
    EXPECT_EQ(keyboard.MacroArea().size(), 32u * 128u);
    EXPECT_EQ(keyboard.KeyColours(0).size(), 512u);
    EXPECT_TRUE(keyboard.RecoilArea().empty());
    // The mouse's macro area is info byte 6 times 128 bytes, e.g. 16 blocks give 2048.
    EXPECT_EQ(mouse.MacroArea().size(), std::size_t{mouse.InfoBlock()[6]} * 128u);
    EXPECT_FALSE(mouse.RecoilArea().empty());
    EXPECT_TRUE(mouse.KeyLedTable().empty());
    EXPECT_TRUE(pad.KeyTable().empty());
    EXPECT_EQ(pad.LightFrame().size(), 512u);
    EXPECT_TRUE(headset.LightFrame().empty());
    EXPECT_EQ(headset.PowerStatus().size(), 6u);
    // The mouse's resolution range: lowest + highest code x step.
    const auto info = mouse.InfoBlock();
    // Bytes 14 and 15, little-endian, give the lowest resolution, 50.
    EXPECT_EQ(info[14] | (info[15] << 8), 50);
    // Bytes 12 and 13 give the highest code, 0x0207 = 519, and byte 11 gives the step, 50: 519 *
    // 50 + 50 = 26000.
    EXPECT_EQ((info[12] | (info[13] << 8)) * info[11] + 50, 26000);
}

} // namespace
} // namespace holta::sim
