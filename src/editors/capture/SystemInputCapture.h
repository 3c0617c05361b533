#pragma once

#include "editors/capture/InputCapture.h"
#include "editors/capture/WindowInputCapture.h"
#include "platform/input/evdev/EvdevDevices.h"
#include "platform/input/evdev/EvdevEvent.h"
#include "platform/input/evdev/EvdevReader.h"

#include <QObject>
#include <cstdint>
#include <functional>

namespace holta::editors {

// Captures from the input devices themselves when the user may read them, so
// keys and mouse buttons count while another program has focus, and from the
// program's own windows for whatever the devices do not cover. Each kind of
// event comes from exactly one of the two, so nothing is delivered twice.
// Device events are read on a worker thread and handed to the sink on the
// user-interface thread.
class SystemInputCapture final : public QObject, public InputCapture {
    Q_OBJECT

public:
    // Opens the devices with the wanted roles; tests hand in pipes.
    using DeviceOpener = std::function<platform::evdev::OpenResult(platform::evdev::DeviceRoles wanted)>;

    explicit SystemInputCapture(DeviceOpener opener, QObject* parent = nullptr);
    ~SystemInputCapture() override;

    bool Start(InputCaptureSink& sink, CaptureKind kind) override;
    void Stop() override;
    [[nodiscard]] bool IsRunning() const override { return m_sink != nullptr; }
    [[nodiscard]] bool IsSystemWide() const override;
    [[nodiscard]] QString SystemWideHintKey() const override;

private:
    void Deliver(std::uint64_t generation, const platform::evdev::InputEvent& event);

    DeviceOpener m_opener;
    WindowInputCapture m_window;
    platform::evdev::EvdevReader m_reader;
    InputCaptureSink* m_sink = nullptr;
    CaptureKind m_kind = CaptureKind::SingleKey;
    // Events queued before a Stop or restart carry an older generation and are dropped.
    std::uint64_t m_generation = 0;
    platform::evdev::AccessStatus m_access = platform::evdev::AccessStatus::NoDevices;
    bool m_devicesDeliverKeys = false;
    bool m_devicesDeliverButtons = false;
};

// The language key that tells, in plain words, how to allow capture outside
// the program's windows.
inline constexpr const char* kSystemWideCaptureHintKey = "capture_system_wide_hint";

} // namespace holta::editors
