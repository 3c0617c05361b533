// The recording rules apart from the widgets: which keys become steps, where
// they go and which step receives the measured gap.
#include "editors/macro/MacroEventLabels.h"
#include "editors/macro/MacroEventList.h"
#include "editors/macro/MacroRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace holta::editors {
namespace {

using store::MacroEvent;

// Builds an expected step: type, button, down flag and the delay that follows it.
MacroEvent Step(std::uint8_t type, std::uint8_t button, bool down, std::uint32_t delay = 0) {
    return MacroEvent{type, button, down, delay};
}

// A captured key at time `at`; the flag `extended` makes the same scan code map to a different
// step.
CapturedKey Key(std::uint8_t scan, bool down, std::int64_t at, bool extended = false) {
    return CapturedKey{platform::ScanKey{scan, extended}, down, false, at};
}

// Ordinary keys become type 10 steps with a usage code, and modifiers become type 9 steps with one
// bit. A scan code with no table row gives no step.
TEST(MacroRecorder, KeysBecomeKeyOrModifierSteps) {
    CMacroRecorder recorder;
    recorder.Start(DelayMode::Measured, 50, RecordVariant::Append, 0);
    EXPECT_EQ(recorder.FromKey(Key(0x1e, true, 1)), Step(10, 0x04, true)); // A: HID usage
    EXPECT_EQ(recorder.FromKey(Key(0x1e, false, 2)), Step(10, 0x04, false));
    EXPECT_EQ(recorder.FromKey(Key(0x38, true, 3, true)), Step(9, 0x40, true));  // right Alt: modifier bit
    EXPECT_EQ(recorder.FromKey(Key(0x1c, true, 4, true)), Step(10, 0x58, true)); // keypad Enter
    EXPECT_FALSE(recorder.FromKey(Key(0x7f, true, 5))) << "no key table row";
}

// Repeats of a held key are dropped by tracking which keys are down, so only the first press and
// the release become steps. A repeat that the source flags is dropped even for a key that is not
// held.
TEST(MacroRecorder, HeldKeyGivesOneDownAndOneUp) {
    CMacroRecorder recorder;
    recorder.Start(DelayMode::Measured, 50, RecordVariant::Append, 0);
    EXPECT_TRUE(recorder.FromKey(Key(0x1e, true, 1)));
    EXPECT_FALSE(recorder.FromKey(Key(0x1e, true, 30)));
    EXPECT_FALSE(recorder.FromKey(Key(0x1e, true, 60)));
    CapturedKey flagged = Key(0x30, true, 70);
    flagged.autoRepeat = true;
    EXPECT_FALSE(recorder.FromKey(flagged)) << "a repeat the source marked";
    EXPECT_TRUE(recorder.FromKey(Key(0x1e, false, 90)));
    EXPECT_TRUE(recorder.FromKey(Key(0x1e, true, 120))) << "a new press after the release";
}

TEST(MacroRecorder, StopClickInsideTheStopButtonIsNotRecorded) {
    CMacroRecorder recorder;
    // Clicks inside this rectangle (x 100 to 179, y 100 to 129) count as the click on the stop
    // button itself.
    recorder.SetIgnoredClickArea(QRect(100, 100, 80, 30));
    const auto click = [&](CapturedButton button, QPoint at, bool known) {
        return recorder.FromMouseButton(CapturedMouseButton{button, true, known, at, 0});
    };
    // A left press inside the area is dropped. A right press at the same point, and buttons with
    // no known position, are recorded.
    EXPECT_FALSE(click(CapturedButton::Left, QPoint(120, 110), true));
    EXPECT_EQ(click(CapturedButton::Left, QPoint(20, 20), true), Step(1, 0x01, true));
    EXPECT_EQ(click(CapturedButton::Right, QPoint(120, 110), true), Step(1, 0x02, true));
    EXPECT_EQ(click(CapturedButton::Forward, QPoint(), false), Step(1, 0x10, true));
    EXPECT_EQ(click(CapturedButton::Back, QPoint(), false), Step(1, 0x08, true));
}

struct DelayCase {
    const char* name;
    DelayMode mode;
    // Milliseconds between the two presses.
    std::int64_t gap;
    // Here and in second: the delays expected on the first and second recorded step.
    std::uint32_t first;
    std::uint32_t second;
};

class RecorderDelays : public ::testing::TestWithParam<DelayCase> {};

// A, then B `gap` ms later: the wait belongs to the step before the gap.
TEST_P(RecorderDelays, FirstStepHoldsTheGap) {
    const DelayCase& c = GetParam();
    CMacroEventList list;
    CMacroRecorder recorder;
    // Recording starts at 1000 with a fixed delay of 50, and the first step arrives at 1100.
    recorder.Start(c.mode, 50, RecordVariant::Append, 1000);
    (void)recorder.Record(list, Step(10, 4, true), 1100);
    (void)recorder.Record(list, Step(10, 5, true), 1100 + c.gap);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list.At(0).delay, c.first);
    EXPECT_EQ(list.At(1).delay, c.second);
    EXPECT_EQ(list.Selected(), 1);
}

// Measured puts the gap on the first step and 0 on the last, while Fixed puts 50 on both. A gap of
// 85535 is capped at 65535, one of 65534 is kept as it is, and a negative gap from a clock going
// back becomes 0.
INSTANTIATE_TEST_SUITE_P(Modes, RecorderDelays,
                         ::testing::Values(DelayCase{"Measured", DelayMode::Measured, 300, 300, 0},
                                           DelayCase{"Fixed", DelayMode::Fixed, 300, 50, 50},
                                           DelayCase{"None", DelayMode::None, 300, 0, 0},
                                           DelayCase{"LongPauseCaps", DelayMode::Measured, 65535 + 20000,
                                                     65535, 0},
                                           DelayCase{"JustBelowCap", DelayMode::Measured, 65534, 65534, 0},
                                           DelayCase{"ClockBackwards", DelayMode::Measured, -40, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Three keyboard steps with delays 10, 20 and 30, so that a delay which moved or stayed can be
// recognised.
CMacroEventList ThreeSteps() {
    CMacroEventList list;
    list.Assign({Step(10, 0x04, true, 10), Step(10, 0x05, true, 20), Step(10, 0x06, true, 30)});
    return list;
}

// With row 1 selected, the new steps go to rows 2 and 3. The first new step gets the 150 ms to the
// second (250 - 100), the last gets 0, and row 1 keeps its 20.
TEST(MacroRecorder, InsertAfterKeepsRecordedOrder) {
    CMacroEventList list = ThreeSteps();
    list.Select(1);
    CMacroRecorder recorder;
    recorder.Start(DelayMode::Measured, 50, RecordVariant::InsertAfter, 0);
    (void)recorder.Record(list, Step(1, 1, true), 100);
    const RecordOutcome second = recorder.Record(list, Step(1, 1, false), 250);
    EXPECT_EQ(second.row, 3);
    EXPECT_EQ(second.delayReceiver, 2);
    EXPECT_EQ(list.Events(),
              (std::vector<MacroEvent>{Step(10, 4, true, 10), Step(10, 5, true, 20), Step(1, 1, true, 150),
                                       Step(1, 1, false, 0), Step(10, 6, true, 30)}));
    EXPECT_EQ(list.Selected(), 3) << "the new step";
}

// The new steps take rows 1 and 2 in the order recorded, and the selection follows the old row 1
// down to row 3.
TEST(MacroRecorder, InsertBeforeKeepsRecordedOrderAndSelection) {
    CMacroEventList list = ThreeSteps();
    list.Select(1);
    CMacroRecorder recorder;
    recorder.Start(DelayMode::Measured, 50, RecordVariant::InsertBefore, 0);
    (void)recorder.Record(list, Step(1, 1, true), 100);
    (void)recorder.Record(list, Step(1, 1, false), 250);
    EXPECT_EQ(list.Events(),
              (std::vector<MacroEvent>{Step(10, 4, true, 10), Step(1, 1, true, 150), Step(1, 1, false, 0),
                                       Step(10, 5, true, 20), Step(10, 6, true, 30)}));
    EXPECT_EQ(list.Selected(), 3) << "still the step that was selected";
}

// Nothing precedes row 0, so no step takes a wait (receiver -1). The new step has 0 even in Fixed
// mode with 70.
TEST(MacroRecorder, InsertBeforeTheFirstStepWaitsNothing) {
    CMacroEventList list = ThreeSteps();
    list.Select(0);
    CMacroRecorder recorder;
    recorder.Start(DelayMode::Fixed, 70, RecordVariant::InsertBefore, 0);
    const RecordOutcome outcome = recorder.Record(list, Step(1, 2, true), 100);
    EXPECT_EQ(outcome.delayReceiver, -1);
    EXPECT_EQ(list.At(0), Step(1, 2, true, 0));
    EXPECT_EQ(list.Selected(), 1);
}

// Without a selection Replace has nothing to overwrite and drops the step. With row 1 selected the
// step is overwritten in place and keeps that row's delay of 20, although the mode is None.
TEST(MacroRecorder, ReplaceKeepsTheDelayAndNeedsASelection) {
    CMacroEventList list = ThreeSteps();
    CMacroRecorder recorder;
    recorder.Start(DelayMode::None, 50, RecordVariant::Replace, 0);
    EXPECT_EQ(recorder.Record(list, Step(9, 0x02, true), 10).status, RecordOutcome::Status::Dropped);
    list.Select(1);
    EXPECT_EQ(recorder.Record(list, Step(9, 0x02, true), 20).status, RecordOutcome::Status::Recorded);
    EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(list.At(1), Step(9, 0x02, true, 20));
    EXPECT_EQ(list.Selected(), 1);
}

// A new recording measures from its own start: the step from the first session gets 5400 - 5000 =
// 400, not the time since that step was recorded.
TEST(MacroRecorder, LaterRecordingGivesTheFormerLastStepTheGapToItsFirstStep) {
    CMacroEventList list;
    CMacroRecorder recorder;
    recorder.Start(DelayMode::Measured, 50, RecordVariant::Append, 0);
    (void)recorder.Record(list, Step(10, 4, true), 100);
    recorder.Stop();
    recorder.Start(DelayMode::Measured, 50, RecordVariant::Append, 5000);
    (void)recorder.Record(list, Step(10, 4, false), 5400);
    EXPECT_EQ(list.At(0).delay, 400u);
}

// The step that brings the list to kMaxMacroEvents is still stored and flagged listFull; any step
// after it is refused with ListFull.
TEST(MacroRecorder, FillingTheListEndsRecordingWithoutDroppingAStep) {
    CMacroEventList list;
    list.Assign(std::vector<MacroEvent>(kMaxMacroEvents - 1, Step(10, 4, true, 5)));
    CMacroRecorder recorder;
    recorder.Start(DelayMode::None, 50, RecordVariant::Append, 0);
    const RecordOutcome last = recorder.Record(list, Step(10, 4, false), 10);
    EXPECT_EQ(last.status, RecordOutcome::Status::Recorded);
    EXPECT_TRUE(last.listFull);
    EXPECT_EQ(list.Size(), kMaxMacroEvents);
    const RecordOutcome beyond = recorder.Record(list, Step(10, 5, true), 20);
    EXPECT_EQ(beyond.status, RecordOutcome::Status::ListFull);
    EXPECT_EQ(list.Size(), kMaxMacroEvents) << "nothing written past the list";
}

// From [4,5,6] with row 2 selected, Move(2,0) gives [6,4,5] and the selection follows to 0. After
// selecting row 1 (the 4), moving row 0 to 2 gives [4,5,6] with the 4 at row 0. Removing that row
// clears the selection to -1.
TEST(MacroEventList, MovesCarryTheSelection) {
    CMacroEventList list = ThreeSteps();
    list.Select(2);
    list.Move(2, 0);
    EXPECT_EQ(list.At(0).button, 0x06);
    EXPECT_EQ(list.Selected(), 0);
    list.Select(1);
    list.Move(0, 2);
    EXPECT_EQ(list.Selected(), 0) << "a row moved from above shifts the selected one up";
    list.Remove(0);
    EXPECT_EQ(list.Selected(), -1);
}

struct LabelCase {
    MacroEvent event;
    const char* action;
    const char* subject;
    MacroEventLabels::Kind kind;
};

// What a row shows for each kind of step, as a saved macro is read back.
TEST(MacroEventLabels, EveryStepKind) {
    using Kind = MacroEventLabels::Kind;
    // Types 10 and 9 name keys and type 1 names mouse buttons. Types 4 and 5 are distances: the
    // down flag picks the direction (4: left or right, 5: up or down) and the button value is
    // shown as the number. Unknown codes keep their kind but show the unknown text.
    const LabelCase cases[] = {
        {Step(10, 0x04, true), "macro_action_down_text", "keyboard_key_A", Kind::Keyboard},
        {Step(10, 0x58, false), "macro_action_up_text", "keyboard_key_Num Enter", Kind::Keyboard},
        {Step(9, 0x02, true), "macro_action_down_text", "keyboard_key_LShift", Kind::Keyboard},
        {Step(9, 0x80, false), "macro_action_up_text", "keyboard_key_RWin", Kind::Keyboard},
        {Step(1, 0x10, true), "macro_action_down_text", "mouse_key_forward", Kind::Mouse},
        {Step(1, 0x08, false), "macro_action_up_text", "mouse_key_back", Kind::Mouse},
        {Step(4, 12, true), "mouse_move_to_left_text", "12", Kind::Distance},
        {Step(4, 7, false), "mouse_move_to_right_text", "7", Kind::Distance},
        {Step(5, 255, true), "mouse_move_to_up_text", "255", Kind::Distance},
        {Step(5, 0, false), "mouse_move_to_down_text", "0", Kind::Distance},
        {Step(10, 0xFF, true), "macro_action_down_text", "macro_action_unknown_text", Kind::Keyboard},
        {Step(1, 0x20, true), "macro_action_down_text", "macro_action_unknown_text", Kind::Mouse},
    };
    for (const LabelCase& c : cases) {
        const MacroEventLabels labels = LabelsFor(c.event);
        EXPECT_EQ(labels.actionKey.toStdString(), c.action) << c.subject;
        EXPECT_EQ(labels.subject.toStdString(), c.subject);
        EXPECT_EQ(labels.kind, c.kind) << c.subject;
    }
}

} // namespace
} // namespace holta::editors
