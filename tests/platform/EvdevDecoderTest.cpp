/*
 * Checks that EvdevDecoder turns raw evdev bytes into key, button and motion events. It holds each
 * report's records until the report ends and buffers records split across Feed calls. On
 * SYN_DROPPED it discards the broken report and raises a one-shot resync request.
 * ReleaseKeysNotDown then releases keys the decoder still thinks are held. Byte streams are built
 * with the fixture's Record, Report and Bytes helpers, and each expected vector is compared whole,
 * so order matters.
 */
#include "platform/input/evdev/EvdevDecoder.h"

#include "EvdevStreamFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace holta::platform::evdev {
namespace {

using test::Bytes;
using test::Record;
using test::Report;

// A keyboard press held into auto-repeat, with the MSC_SCAN records the
// kernel puts before each key record.
const std::vector<std::byte> kHeldKey = Bytes({
    Record(EV_MSC, MSC_SCAN, 0x70004, 1000),
    Record(EV_KEY, KEY_A, 1, 1000),
    Report(1000),
    Record(EV_KEY, KEY_A, 2, 1500),
    Report(1500),
    Record(EV_KEY, KEY_A, 2, 1533),
    Report(1533),
    Record(EV_MSC, MSC_SCAN, 0x70004, 1600),
    Record(EV_KEY, KEY_A, 0, 1600),
    Report(1600),
});

// Values 1, 2 and 0 decode to Down, Repeat and Up. The MSC_SCAN records yield nothing, and each
// time is scaled by 1000: Record time 1500 becomes 1'500'000.
const std::vector<InputEvent> kHeldKeyEvents = {
    KeyEvent{KEY_A, KeyAction::Down, 1'000'000},
    KeyEvent{KEY_A, KeyAction::Repeat, 1'500'000},
    KeyEvent{KEY_A, KeyAction::Repeat, 1'533'000},
    KeyEvent{KEY_A, KeyAction::Up, 1'600'000},
};

TEST(EvdevDecoder, KeyDownRepeatUp) {
    EvdevDecoder decoder;
    EXPECT_EQ(decoder.Feed(kHeldKey), kHeldKeyEvents);
}

TEST(EvdevDecoder, RecordsSplitAnywhereAcrossReadsDecodeTheSame) {
    // Every split point is tried, most of them mid-record, so the decoder must keep the partial
    // record from the first Feed and finish it with the second.
    for (std::size_t split = 1; split < kHeldKey.size(); ++split) {
        SCOPED_TRACE(split);
        EvdevDecoder decoder;
        auto events = decoder.Feed(std::span(kHeldKey).first(split));
        const auto rest = decoder.Feed(std::span(kHeldKey).subspan(split));
        events.insert(events.end(), rest.begin(), rest.end());
        EXPECT_EQ(events, kHeldKeyEvents);
    }
}

TEST(EvdevDecoder, FixtureFileReadInOddChunks) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "evdev-held-key.bin";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(kHeldKey.data()),
                  static_cast<std::streamsize>(kHeldKey.size()));
    }
    std::ifstream in(path, std::ios::binary);
    EvdevDecoder decoder;
    std::vector<InputEvent> events;
    std::vector<std::byte> chunk(17);
    // The last read is short and sets failbit, but gcount stays above zero, so this condition
    // still feeds the tail.
    while (in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size())) ||
           in.gcount() > 0) {
        // Only the gcount bytes actually read are passed; the rest of the chunk holds stale data
        // from the previous read.
        const auto got = decoder.Feed(std::span(chunk).first(static_cast<std::size_t>(in.gcount())));
        events.insert(events.end(), got.begin(), got.end());
    }
    std::filesystem::remove(path);
    EXPECT_EQ(events, kHeldKeyEvents);
}

// BTN_BACK and BTN_FORWARD fold into Side and Extra, so both button namings decode alike. Time 10
// comes out as 10'000.
TEST(EvdevDecoder, MouseButtons) {
    struct Case {
        std::uint16_t code;
        MouseButton button;
    };
    constexpr Case cases[] = {
        {BTN_LEFT, MouseButton::Left},     {BTN_RIGHT, MouseButton::Right}, {BTN_MIDDLE, MouseButton::Middle},
        {BTN_SIDE, MouseButton::Side},     {BTN_EXTRA, MouseButton::Extra}, {BTN_BACK, MouseButton::Side},
        {BTN_FORWARD, MouseButton::Extra},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EvdevDecoder decoder;
        const auto events = decoder.Feed(
            Bytes({Record(EV_KEY, c.code, 1, 10), Report(10), Record(EV_KEY, c.code, 0, 20), Report(20)}));
        const std::vector<InputEvent> expected = {ButtonEvent{c.button, true, 10'000},
                                                  ButtonEvent{c.button, false, 20'000}};
        EXPECT_EQ(events, expected);
    }
}

// REL_X 1 and 4 in report 8 sum to one MotionEvent of 5, emitted before the left press made
// earlier in that report. Report 12 carries only a zero move and report 13 only REL_DIAL, so
// neither yields an event.
TEST(EvdevDecoder, RelativeMotionIsSummedPerReportAndComesBeforeItsButtons) {
    EvdevDecoder decoder;
    const auto events = decoder.Feed(Bytes({
        Record(EV_REL, REL_X, 3, 5),
        Record(EV_REL, REL_Y, -2, 5),
        Report(5),
        Record(EV_KEY, BTN_LEFT, 1, 8),
        Record(EV_REL, REL_X, 1, 8),
        Record(EV_REL, REL_X, 4, 8),
        Report(8),
        Record(EV_REL, REL_WHEEL, -1, 9),
        Record(EV_REL, REL_HWHEEL, 1, 9),
        Report(9),
        Record(EV_REL, REL_X, 0, 12),
        Report(12),
        Record(EV_REL, REL_DIAL, 7, 13),
        Report(13),
    }));
    const std::vector<InputEvent> expected = {
        MotionEvent{3, -2, 0, 0, 5'000},
        MotionEvent{5, 0, 0, 0, 8'000},
        ButtonEvent{MouseButton::Left, true, 8'000},
        MotionEvent{0, 0, -1, 1, 9'000},
    };
    EXPECT_EQ(events, expected);
}

// Key value 3 and mouse value 2 are out of range and dropped, as are KEY_RESERVED and the
// joystick, touch and pen codes.
TEST(EvdevDecoder, IgnoresWhatIsNeitherKeyNorMouse) {
    EvdevDecoder decoder;
    const auto events = decoder.Feed(Bytes({
        Record(EV_MSC, MSC_SCAN, 0x70004),
        Record(EV_LED, LED_CAPSL, 1),
        Record(EV_ABS, ABS_X, 100),
        Record(EV_KEY, BTN_TRIGGER, 1),
        Record(EV_KEY, BTN_TOUCH, 1),
        Record(EV_KEY, BTN_TOOL_PEN, 1),
        Record(EV_KEY, KEY_RESERVED, 1),
        Record(EV_KEY, KEY_B, 3),
        Record(EV_KEY, BTN_LEFT, 2),
        Record(EV_SYN, SYN_CONFIG, 0),
        Report(),
    }));
    EXPECT_TRUE(events.empty());
}

// KEY_OK lies above the BTN_ codes yet decodes as a key; Record with no time gives timestamp 0.
TEST(EvdevDecoder, KeysAboveTheButtonRangeAreKeys) {
    EvdevDecoder decoder;
    const std::vector<InputEvent> expected = {KeyEvent{KEY_OK, KeyAction::Down, 0}};
    EXPECT_EQ(decoder.Feed(Bytes({Record(EV_KEY, KEY_OK, 1), Report()})), expected);
}

TEST(EvdevDecoder, NothingComesOutBeforeTheReportEnds) {
    EvdevDecoder decoder;
    EXPECT_TRUE(decoder.Feed(Bytes({Record(EV_KEY, KEY_A, 1), Record(EV_REL, REL_X, 1)})).empty());
    // The key and the motion come out together once the report closes.
    EXPECT_EQ(decoder.Feed(Bytes({Report()})).size(), 2U);
}

TEST(EvdevDecoder, DroppedReportsAreDiscardedAndStuckKeysReleased) {
    EvdevDecoder decoder;
    // A, left shift and the right button are now tracked as held.
    auto events = decoder.Feed(Bytes({Record(EV_KEY, KEY_A, 1, 1), Record(EV_KEY, KEY_LEFTSHIFT, 1, 1),
                                      Record(EV_KEY, BTN_RIGHT, 1, 1), Report(1)}));
    ASSERT_EQ(events.size(), 3U);
    EXPECT_FALSE(decoder.TakeResyncRequest());

    // The kernel lost the releases of A and the right button; what follows the
    // loss up to the next report is incomplete and dropped too.
    events = decoder.Feed(
        Bytes({Record(EV_KEY, KEY_B, 1, 2), Record(EV_SYN, SYN_DROPPED, 0, 3), Record(EV_KEY, KEY_C, 1, 4),
               Record(EV_REL, REL_X, 9, 4), Report(4), Record(EV_KEY, KEY_D, 1, 5), Report(5)}));
    // B came before the loss in the same report, and C and the REL_X move came after it up to
    // Report(4). All three are gone; only D, in the next full report, survives.
    const std::vector<InputEvent> afterLoss = {KeyEvent{KEY_D, KeyAction::Down, 5'000}};
    EXPECT_EQ(events, afterLoss);
    ASSERT_TRUE(decoder.TakeResyncRequest());
    // Taking the request clears it, so a second take is false.
    EXPECT_FALSE(decoder.TakeResyncRequest());

    KeyBits stillDown;
    stillDown.set(KEY_LEFTSHIFT);
    stillDown.set(KEY_D);
    const std::vector<InputEvent> released = {KeyEvent{KEY_A, KeyAction::Up, 7},
                                              ButtonEvent{MouseButton::Right, false, 7}};
    // Only keys tracked as down but missing from stillDown are released, stamped with the given
    // time unscaled. Left shift and D stay.
    EXPECT_EQ(decoder.ReleaseKeysNotDown(stillDown, 7), released);
    // The first call cleared its releases from the tracked state, so repeating it yields nothing.
    EXPECT_TRUE(decoder.ReleaseKeysNotDown(stillDown, 8).empty());
}

} // namespace
} // namespace holta::platform::evdev
