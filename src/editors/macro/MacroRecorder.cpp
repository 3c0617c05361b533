/*
 * Turns captured key presses and mouse buttons into macro events and places them in a
 * CMacroEventList. Start fixes the delay mode, the placement variant, the fixed delay and the
 * clock base. FromKey and FromMouseButton translate one input each, dropping repeats of a held key
 * and the click that ends the recording. Record inserts or replaces the event and gives the event
 * before it the gap measured since the previous event. m_recordedBefore is never cleared by Start,
 * so a second recording into a list ties its first event to the list's former last event.
 */
#include "editors/macro/MacroRecorder.h"

#include "platform/input/KeyCodeTable.h"

#include <algorithm>

namespace holta::editors {

// Each button gets its own bit (left 0x01, right 0x02, middle 0x04, back 0x08, forward 0x10), so
// several buttons can share one byte.
std::uint8_t MacroButtonBit(CapturedButton button) {
    switch (button) {
    case CapturedButton::Left:
        return 0x01;
    case CapturedButton::Right:
        return 0x02;
    case CapturedButton::Middle:
        return 0x04;
    case CapturedButton::Back:
        return 0x08;
    case CapturedButton::Forward:
        return 0x10;
    }
    // Reached only by a value outside the enumerators; such a value is stored as the left button.
    return 0x01;
}

void CMacroRecorder::Start(DelayMode mode, std::uint32_t fixedDelay, RecordVariant variant,
                           std::int64_t nowMs) {
    m_mode = mode;
    m_variant = variant;
    SetFixedDelay(fixedDelay);
    // The first measured gap of this recording counts from the moment it started.
    m_lastTimeMs = nowMs;
    // Clearing the held key lets the first press of a key that was still held when the last
    // recording ended be recorded.
    m_lastDown.reset();
    m_recording = true;
}

void CMacroRecorder::SetFixedDelay(std::uint32_t delay) {
    m_fixedDelay = std::min(delay, kMaxMacroDelay);
}

std::optional<store::MacroEvent> CMacroRecorder::FromKey(const CapturedKey& key) {
    // A second down of the same scan code with no release between counts as a repeat even when the
    // autoRepeat flag is clear. A release clears m_lastDown only when it matches, so pressing A,
    // then B, then releasing A keeps B as held.
    if (key.down) {
        if (key.autoRepeat || m_lastDown == key.scan) {
            return std::nullopt;
        }
        m_lastDown = key.scan;
    } else if (m_lastDown == key.scan) {
        m_lastDown.reset();
    }
    const std::optional<platform::KeyRow> row = platform::RowForScanKey(key.scan);
    if (!row || *row >= platform::kScanKeyRowCount) {
        return std::nullopt;
    }
    const platform::KeyCode& code = platform::KeyCodeTable()[*row].code;
    store::MacroEvent event;
    event.down = key.down;
    // A table row with code2 becomes a key event; otherwise code1 makes a modifier event; a row
    // with neither gives nothing. m_lastDown was already updated above, so even a key that gives
    // nothing counts as held.
    if (code.code2 != 0) {
        event.type = macro_type::kKey;
        event.button = code.code2;
    } else if (code.code1 != 0) {
        event.type = macro_type::kModifier;
        event.button = code.code1;
    } else {
        return std::nullopt;
    }
    return event;
}

std::optional<store::MacroEvent> CMacroRecorder::FromMouseButton(const CapturedMouseButton& button) const {
    // Only a left click with a known position inside the area is dropped. Other buttons, and
    // clicks whose position is unknown, are recorded.
    if (button.button == CapturedButton::Left && button.positionKnown &&
        m_ignoredClickArea.contains(button.globalPosition)) {
        return std::nullopt;
    }
    store::MacroEvent event;
    event.type = macro_type::kMouseButton;
    event.button = MacroButtonBit(button.button);
    event.down = button.down;
    return event;
}

// Only Measured mode moves m_lastTimeMs. Example: last event at 1000 ms, this one at 1250 ms,
// gives 250; a gap of 80000 ms is capped at 65535.
std::uint32_t CMacroRecorder::MeasureDelay(std::int64_t timeMs) {
    switch (m_mode) {
    case DelayMode::Fixed:
        return m_fixedDelay;
    case DelayMode::None:
        return 0;
    case DelayMode::Measured:
        break;
    }
    // Events of two sources may arrive slightly out of order: never negative.
    const std::int64_t gap = std::max<std::int64_t>(timeMs - m_lastTimeMs, 0);
    m_lastTimeMs = timeMs;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(gap, kMaxMacroDelay));
}

// The new event's own delay. In Measured mode it stays 0 until the next event gives it the gap.
std::uint32_t CMacroRecorder::OwnDelay() const {
    return m_mode == DelayMode::Fixed ? m_fixedDelay : 0;
}

RecordOutcome CMacroRecorder::Record(CMacroEventList& list, const store::MacroEvent& event,
                                     std::int64_t timeMs) {
    RecordOutcome outcome;
    if (!m_recording) {
        return outcome;
    }
    RecordVariant variant = m_variant;
    // Insert variants fall back to Append when nothing is selected. Replace with no selection is
    // dropped.
    if (variant != RecordVariant::Replace && !list.HasSelection()) {
        variant = RecordVariant::Append; // nothing to insert next to
    }
    if (variant == RecordVariant::Replace) {
        if (!list.HasSelection()) {
            return outcome;
        }
        // Replace measures nothing, so the clock base is not moved, and delayReceiver stays -1.
        list.ReplaceKeepingDelay(list.Selected(), event);
        m_recordedBefore = true;
        outcome.status = RecordOutcome::Status::Recorded;
        outcome.row = list.Selected();
        return outcome;
    }
    if (list.IsFull()) {
        outcome.status = RecordOutcome::Status::ListFull;
        outcome.listFull = true;
        return outcome;
    }
    // The gap is taken before Insert, so the clock base moves even when the insert then fails.
    const std::uint32_t gap = MeasureDelay(timeMs);
    store::MacroEvent added = event;
    added.delay = OwnDelay();
    int row = list.Size();
    int receiver = row - 1;
    if (variant == RecordVariant::InsertBefore) {
        row = list.Selected();
        receiver = row - 1;
        // At row 0 no event comes before the new one, so it waits nothing. receiver is -1 here, so
        // no other row gets the gap.
        if (row == 0) {
            added.delay = 0;
        }
    } else if (variant == RecordVariant::InsertAfter) {
        row = list.Selected() + 1;
        receiver = row - 1;
    }
    if (!list.Insert(row, added)) {
        return outcome;
    }
    // The only event of a list always has delay 0, even in Fixed mode. Example: appending B to [A]
    // with recordedBefore set gives row 1 and receiver 0, and A's delay becomes the gap.
    if (list.Size() == 1) {
        list.SetDelay(0, 0);
        receiver = -1;
    } else if (receiver >= 0 && m_recordedBefore) {
        list.SetDelay(receiver, gap);
    } else {
        receiver = -1;
    }
    if (variant != RecordVariant::InsertBefore) {
        list.Select(row);
    }
    m_recordedBefore = true;
    outcome.status = RecordOutcome::Status::Recorded;
    outcome.row = row;
    outcome.delayReceiver = receiver;
    // True when this event filled the list; the caller has to end the recording.
    outcome.listFull = list.IsFull();
    return outcome;
}

} // namespace holta::editors
