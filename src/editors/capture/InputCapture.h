#pragma once

#include "platform/input/KeyCodeTable.h"

#include <QPoint>
#include <QString>
#include <cstdint>

namespace holta::editors {

// Mouse buttons a macro can hold.
enum class CapturedButton : std::uint8_t { Left, Right, Middle, Back, Forward };

// One key press or release as key capture and macro recording see it: the
// set-1 scan code with its extended flag, so every source (our own window,
// evdev) lands on the same key code table rows.
struct CapturedKey {
    platform::ScanKey scan;
    bool down = false;
    bool autoRepeat = false;   // set by sources that know; recorders also drop repeats themselves
    std::int64_t timeMs = 0;   // steady clock, milliseconds
};

struct CapturedMouseButton {
    CapturedButton button = CapturedButton::Left;
    bool down = false;
    bool positionKnown = false;
    QPoint globalPosition;     // screen position when known (our own window always knows it)
    std::int64_t timeMs = 0;
};

// Receives captured events on the user-interface thread, one at a time.
class InputCaptureSink {
public:
    virtual ~InputCaptureSink() = default;
    virtual void OnCapturedKey(const CapturedKey& key) = 0;
    virtual void OnCapturedMouseButton(const CapturedMouseButton& /*button*/) {}
};

// What is captured while a sink is attached.
enum class CaptureKind : std::uint8_t {
    SingleKey,   // key capture of the key editor: keyboard only
    Recording,   // macro recording: keyboard and mouse buttons
};

// Key capture and macro recording listen through this. Implementations never
// grab a device: they only listen, and stop listening on Stop, on
// destruction, and when the process ends.
class InputCapture {
public:
    virtual ~InputCapture() = default;

    // Starts delivering events to `sink` (not owned; must outlive the capture
    // or be detached by Stop). A second Start replaces the sink. False when
    // nothing at all can be captured.
    virtual bool Start(InputCaptureSink& sink, CaptureKind kind) = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual bool IsRunning() const = 0;
    // True when events from outside the program's own windows arrive too.
    [[nodiscard]] virtual bool IsSystemWide() const = 0;
    // A plain-words language key saying how to enable system-wide capture,
    // or empty when it is enabled or cannot be.
    [[nodiscard]] virtual QString SystemWideHintKey() const { return {}; }
};

// A capture that tests drive by hand: Feed* delivers at once to the sink.
class ManualInputCapture final : public InputCapture {
public:
    bool Start(InputCaptureSink& sink, CaptureKind kind) override {
        m_sink = &sink;
        m_kind = kind;
        return true;
    }
    void Stop() override { m_sink = nullptr; }
    [[nodiscard]] bool IsRunning() const override { return m_sink != nullptr; }
    [[nodiscard]] bool IsSystemWide() const override { return false; }
    [[nodiscard]] CaptureKind Kind() const { return m_kind; }

    void FeedKey(const CapturedKey& key) {
        if (m_sink != nullptr) {
            m_sink->OnCapturedKey(key);
        }
    }
    void FeedMouseButton(const CapturedMouseButton& button) {
        if (m_sink != nullptr && m_kind == CaptureKind::Recording) {
            m_sink->OnCapturedMouseButton(button);
        }
    }

private:
    InputCaptureSink* m_sink = nullptr;
    CaptureKind m_kind = CaptureKind::SingleKey;
};

} // namespace holta::editors
