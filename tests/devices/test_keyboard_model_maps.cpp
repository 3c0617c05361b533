/*
 * Checks the layout-to-keyboard maps built from a ReadAll of the simulated keyboard. For each
 * layout position, BuildKeyboardMaps is expected to find the keyboard position whose code in the
 * read key table equals the layout's factory code, and the LED at that position. Where several
 * layout positions share a code, all of them map to the lowest such keyboard position. The tests
 * cover wired and receiver links, a zero or reduced key count, no connection, and tables shorter
 * than the key count claims.
 */
#include "devicelink/discovery/DeviceTables.h"
#include "devicelink/sequences/ReadSequences.h"
#include "devices/keyboard/KeyboardDefaultLayout.h"
#include "devices/keyboard/KeyboardMaps.h"
#include "sim/FactoryLayout.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace holta::devices {
namespace {

constexpr std::uint16_t kKeyboardKind = static_cast<std::uint16_t>(link::DeviceKind::Keyboard);

// Packs the three code bytes into one stored value so that a code can serve as a map key.
std::uint32_t Stored(const sim::KeyCodeBytes& b) {
    return store::KeyCode{b[0], b[1], b[2]}.ToStored();
}

// The lowest keyboard position among the layout positions that share one
// factory code: that is where every one of them must map.
std::map<std::uint32_t, std::size_t> FirstPositionOfEachCode() {
    std::map<std::uint32_t, std::size_t> first;
    for (std::size_t j = 0; j < sim::kKeyboardKeyCount; ++j) {
        const std::uint32_t code = Stored(sim::KeyboardDefaultCode(j));
        const std::size_t k = sim::KeyboardPositionOfLayout(j);
        // emplace keeps the first position seen for a code, and a later position replaces it only
        // when it is lower.
        auto [it, inserted] = first.emplace(code, k);
        if (!inserted && k < it->second) {
            it->second = k;
        }
    }
    return first;
}

TEST(KeyboardDefaultLayout, AgreesWithTheSimulatedFactoryCodes) {
    const auto& layout = KeyboardDefaultLayout();
    for (std::size_t j = 0; j < layout.size(); ++j) {
        const auto expected = sim::KeyboardDefaultCode(j);
        EXPECT_EQ(layout[j], (store::KeyCode{expected[0], expected[1], expected[2]}))
            << "layout position " << j;
    }
}

TEST(KeyboardDefaultLayout, UnlistedPositionsHoldNoKey) {
    // Unlisted positions, including 500 past the layout, all give {0x20, 0x00, 0x00}. Positions 84
    // and 124 show codes with a non-zero second or first byte.
    for (std::size_t j : {18u, 19u, 20u, 104u, 126u, 169u, 170u, 500u}) {
        EXPECT_EQ(KeyboardDefaultCode(j), (store::KeyCode{0x20, 0x00, 0x00})) << j;
    }
    EXPECT_EQ(KeyboardDefaultCode(84), (store::KeyCode{0x20, modifier::kLeftShift, 0x00}));
    EXPECT_EQ(KeyboardDefaultCode(124), (store::KeyCode{0xD0, 0xA2, 0x05}));
}

struct KeyboardMapsFixture : test::KeyboardChannelFixture {
    KeyboardMaps ReadMaps() {
        const link::ReadAllResult readAll = link::ReadAll(channel, kKeyboardKind);
        EXPECT_TRUE(readAll.performed);
        EXPECT_EQ(readAll.result, link::kOk);
        return BuildKeyboardMaps(readAll);
    }
    void ExpectFactoryMaps(const KeyboardMaps& maps) {
        const auto first = FirstPositionOfEachCode();
        for (std::size_t j = 0; j < kKeyboardLayoutKeys; ++j) {
            // at() throws if a factory code is missing, which fails the test instead of comparing
            // against a default.
            const std::size_t k = first.at(Stored(sim::KeyboardDefaultCode(j)));
            EXPECT_EQ(maps.position[j], k) << "layout position " << j;
            EXPECT_EQ(maps.led[j], sim::KeyboardLedOfPosition(k)) << "layout position " << j;
        }
    }
};

TEST_F(KeyboardMapsFixture, WiredReadAllMapsEveryKeyToItsShuffledPosition) {
    ConnectWired();
    const KeyboardMaps maps = ReadMaps();
    ExpectFactoryMaps(maps);
    // Keys with a code of their own land exactly where the factory put them.
    for (std::size_t j : {0u, 16u, 64u, 84u, 110u, 125u}) {
        EXPECT_EQ(maps.position[j], sim::KeyboardPositionOfLayout(j)) << j;
    }
}

TEST_F(KeyboardMapsFixture, ReceiverReadAllGivesTheSameMaps) {
    ConnectReceiver();
    ExpectFactoryMaps(ReadMaps());
}

TEST_F(KeyboardMapsFixture, KeyCountZeroGivesEmptyMaps) {
    sim.keyboard->SetInfoByte(5, 0);
    ConnectWired();
    EXPECT_EQ(ReadMaps(), KeyboardMaps{});
}

TEST_F(KeyboardMapsFixture, KeysAtOrAboveTheReportedCountAreNotMatched) {
    // A key count of 100 leaves the table longer than the count, so positions from 100 on must be
    // ignored.
    sim.keyboard->SetInfoByte(5, 100);
    ConnectWired();
    const KeyboardMaps maps = ReadMaps();
    for (std::size_t j = 0; j < kKeyboardLayoutKeys; ++j) {
        if (maps.position[j] != kNoCounterpart) {
            EXPECT_LT(maps.position[j], 100) << j;
        }
    }
    // A key with a code of its own that the factory put above the count is lost.
    for (std::size_t j = 0; j < 126; ++j) {
        const std::size_t k = sim::KeyboardPositionOfLayout(j);
        const bool unique = FirstPositionOfEachCode().at(Stored(sim::KeyboardDefaultCode(j))) == k;
        if (unique && k >= 100 && KeyboardDefaultCode(j) != store::KeyCode{0x20, 0, 0}) {
            EXPECT_EQ(maps.position[j], kNoCounterpart) << j;
            EXPECT_EQ(maps.led[j], kNoCounterpart) << j;
        }
    }
}

TEST_F(KeyboardMapsFixture, ReadAllWithoutConnectionGivesEmptyMaps) {
    // No Connect call is made, so ReadAll fails and the maps stay empty.
    EXPECT_EQ(BuildKeyboardMaps(link::ReadAll(channel, kKeyboardKind)), KeyboardMaps{});
}

TEST(KeyboardMaps, ShortTablesAreNeverReadPastTheirEnd) {
    // Key count claims 170 keys, but only two codes and one LED arrived.
    const std::vector<std::uint8_t> keyTable = {0x20, 0x00, 0x3A, 0x20, 0x00, 0x29, 0x20};
    const std::vector<std::uint8_t> ledTable = {7};
    // Count 170 with 7 bytes gives two full codes, a stray byte and one LED. F1's code sits at
    // keyboard position 0 and Esc's at 1. Only position 0 has an LED, so Esc's LED stays
    // kNoCounterpart, and layout 2, whose code never arrived, stays unmatched.
    const KeyboardMaps maps = BuildKeyboardMaps(170, keyTable, ledTable);
    EXPECT_EQ(maps.position[1], 0); // F1
    EXPECT_EQ(maps.led[1], 7);
    EXPECT_EQ(maps.position[0], 1); // Esc
    EXPECT_EQ(maps.led[0], kNoCounterpart);
    EXPECT_EQ(maps.position[2], kNoCounterpart);
}

} // namespace
} // namespace holta::devices
