#pragma once

#include "editors/capture/InputCapture.h"
#include "editors/macro/MacroEventList.h"
#include "store/MacroEvent.h"

#include <QRect>
#include <cstdint>
#include <optional>

namespace holta::editors {

// How the wait after each recorded event is found.
enum class DelayMode : std::uint8_t {
    Measured = 1, // the time until the next event
    Fixed = 2,    // the fixed delay
    None = 3,     // 0
};

// Where a recorded event goes.
enum class RecordVariant : std::uint8_t {
    Append,       // end of the list; the former last event gets the measured delay
    InsertBefore, // at the selected row; the event before it gets the delay; selection stays on the old row
    InsertAfter,  // after the selected row; the selected row gets the delay; the new row is selected
    Replace,      // the selected row takes the event's kind and keeps its delay
};

// Event types of a macro file.
namespace macro_type {
inline constexpr std::uint8_t kMouseButton = 1;
inline constexpr std::uint8_t kMoveHorizontal = 4;
inline constexpr std::uint8_t kMoveVertical = 5;
inline constexpr std::uint8_t kModifier = 9;
inline constexpr std::uint8_t kKey = 10;
} // namespace macro_type

// The button bit a macro stores for a mouse button.
[[nodiscard]] std::uint8_t MacroButtonBit(CapturedButton button);

struct RecordOutcome {
    enum class Status : std::uint8_t {
        Recorded,
        Dropped,  // nothing to record (no selection to replace, not recording)
        ListFull, // the list already held the most events; nothing was added
    };
    Status status = Status::Dropped;
    int row = -1;           // the row added or replaced
    int delayReceiver = -1; // the row whose delay was set to the measured gap
    bool listFull = false;  // the list is full now: recording has to end
};

// Turns captured key and button events into macro events and places them in
// an event list. Time comes from the events themselves (milliseconds of one
// steady clock), so a recording replays the same whatever the machine does.
class CMacroRecorder {
public:
    void Start(DelayMode mode, std::uint32_t fixedDelay, RecordVariant variant, std::int64_t nowMs);
    void Stop() { m_recording = false; }
    [[nodiscard]] bool IsRecording() const { return m_recording; }
    [[nodiscard]] DelayMode Mode() const { return m_mode; }
    [[nodiscard]] RecordVariant Variant() const { return m_variant; }
    [[nodiscard]] std::uint32_t FixedDelay() const { return m_fixedDelay; }
    // Clamped to 0..65535.
    void SetFixedDelay(std::uint32_t delay);

    // Clicks of the left button inside this screen rectangle are not
    // recorded: they are the click that ends the recording.
    void SetIgnoredClickArea(const QRect& area) { m_ignoredClickArea = area; }

    // The macro event for a key, or nothing when it is an auto-repeat or no
    // key table row has its scan code.
    [[nodiscard]] std::optional<store::MacroEvent> FromKey(const CapturedKey& key);
    // The macro event for a button, or nothing for the click that stops recording.
    [[nodiscard]] std::optional<store::MacroEvent> FromMouseButton(const CapturedMouseButton& button) const;

    // Places `event` (its delay ignored) into `list` as the variant says.
    RecordOutcome Record(CMacroEventList& list, const store::MacroEvent& event, std::int64_t timeMs);

private:
    [[nodiscard]] std::uint32_t MeasureDelay(std::int64_t timeMs);
    [[nodiscard]] std::uint32_t OwnDelay() const;

    DelayMode m_mode = DelayMode::Measured;
    RecordVariant m_variant = RecordVariant::Append;
    std::uint32_t m_fixedDelay = kInitialFixedDelay;
    std::int64_t m_lastTimeMs = 0;
    bool m_recording = false;
    // Set by the first recorded event and kept: a later recording into the
    // same list gives the former last event the gap to its first event.
    bool m_recordedBefore = false;
    // The key last pressed, to drop the repeats of a held key.
    std::optional<platform::ScanKey> m_lastDown;
    QRect m_ignoredClickArea;
};

} // namespace holta::editors
