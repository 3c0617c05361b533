/*
 * Checks WriteKeyColours against the simulated keyboard. Four keys get colours at their layout
 * positions and every other key is left as constructed. The first test expects each painted key's
 * red, green and blue at bytes 3k to 3k+2 of the chosen group's bank, where k is the key's
 * keyboard position. It also checks that another bank stays zero and counts the write frames. The
 * remaining tests cover a zero key count, a negative group, a lost connection and a bank past the
 * keyboard's eight, each returning its own result.
 */
#include "devices/keyboard/KeyColours.h"
#include "test_keyboard_model_fixture.h"

#include <gtest/gtest.h>

namespace holta::devices::test {
namespace {

constexpr std::uint8_t kWriteKeyColoursCode = 0x0B;

struct PaintedKey {
    std::size_t layoutPosition;
    store::CustomColour colour;
};

// Keys whose factory code is their own, so each has one keyboard position.
const PaintedKey kPainted[] = {
    {0, {0xFF, 0x00, 0x00, 0xFF}},   // Esc
    {64, {0x00, 0xFF, 0x00, 0x80}},  // A
    {110, {0x00, 0x00, 0xFF, 0x00}}, // function key
    {125, {0x12, 0x34, 0x56, 0xFF}}, // right Win
};

std::vector<store::CustomColour> Colours() {
    // The vector is sized to the whole layout, and only the four painted keys are overwritten.
    std::vector<store::CustomColour> colours(kKeyboardLayoutKeys);
    for (const PaintedKey& key : kPainted) {
        colours[key.layoutPosition] = key.colour;
    }
    return colours;
}

class KeyColoursTest : public KeyboardModelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(KeyColoursTest, ColoursLandAtTheKeyboardPositionsOfTheirGroupBank) {
    Attach();
    const int group = GetParam();
    ASSERT_EQ(WriteKeyColours(channel, maps, readAll.info[5], Colours(), group), link::kOk);

    const auto bank = sim.keyboard->KeyColours(static_cast<std::size_t>(group));
    std::vector<std::uint8_t> expected(bank.size(), 0);
    for (const PaintedKey& key : kPainted) {
        const std::size_t k = sim::KeyboardPositionOfLayout(key.layoutPosition);
        // The fourth colour byte is expected nowhere in the bank; each key takes exactly three
        // bytes.
        expected[3 * k] = key.colour.red;
        expected[3 * k + 1] = key.colour.green;
        expected[3 * k + 2] = key.colour.blue;
    }
    EXPECT_EQ(bank, expected);
    // Other banks stay as they were.
    const std::size_t other = group == 0 ? 1 : 0;
    EXPECT_EQ(sim.keyboard->KeyColours(other), std::vector<std::uint8_t>(bank.size(), 0));
    // 510 bytes in 56-byte frames.
    EXPECT_EQ(FramesWithCode(*sim.keyboard, kWriteKeyColoursCode).size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Groups, KeyColoursTest, ::testing::Values(0, 3, 7));

TEST_F(KeyboardModelFixture, KeyCountZeroSendsNoColours) {
    sim.keyboard->SetInfoByte(5, 0);
    Attach();
    // A key count of zero gives empty maps, and the write still returns kOk without sending a
    // single frame.
    EXPECT_EQ(maps, KeyboardMaps{});
    EXPECT_EQ(WriteKeyColours(channel, maps, readAll.info[5], Colours(), 0), link::kOk);
    EXPECT_TRUE(FramesWithCode(*sim.keyboard, kWriteKeyColoursCode).empty());
}

TEST_F(KeyboardModelFixture, ColoursWithoutConnectionOrWithANegativeGroupSendNothing) {
    Attach();
    EXPECT_EQ(WriteKeyColours(channel, maps, readAll.info[5], Colours(), -1), link::kInvalidArgument);
    channel.SetConnected(false);
    EXPECT_EQ(WriteKeyColours(channel, maps, readAll.info[5], Colours(), 0), link::kNoAnswer);
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

TEST_F(KeyboardModelFixture, ColourBankTheKeyboardDoesNotHaveIsRefused) {
    Attach();
    // The simulated keyboard has 8 banks.
    EXPECT_EQ(WriteKeyColours(channel, maps, readAll.info[5], Colours(), 8), link::kDeviceError);
}

} // namespace
} // namespace holta::devices::test
