#include "editors/capture/SystemInputCapture.h"

#include "platform/input/LinuxKeyMap.h"

#include <QCursor>
#include <QLoggingCategory>
#include <QMetaObject>
#include <algorithm>
#include <utility>
#include <variant>

namespace holta::editors {

namespace {

Q_LOGGING_CATEGORY(lcCapture, "holta.editors.capture")

namespace evdev = platform::evdev;

CapturedButton ButtonFor(evdev::MouseButton button) {
    switch (button) {
    case evdev::MouseButton::Left:
        return CapturedButton::Left;
    case evdev::MouseButton::Right:
        return CapturedButton::Right;
    case evdev::MouseButton::Middle:
        return CapturedButton::Middle;
    case evdev::MouseButton::Side:
        return CapturedButton::Back;
    case evdev::MouseButton::Extra:
        return CapturedButton::Forward;
    }
    return CapturedButton::Left;
}

constexpr std::int64_t ToMs(std::int64_t timeUs) {
    return timeUs / 1000;
}

} // namespace

SystemInputCapture::SystemInputCapture(DeviceOpener opener, QObject* parent)
    : QObject(parent), m_opener(std::move(opener)) {
    // Opened only to learn whether they can be; closed again at once.
    m_access = m_opener(evdev::DeviceRoles{true, true}).access.status;
}

SystemInputCapture::~SystemInputCapture() {
    Stop();
}

bool SystemInputCapture::Start(InputCaptureSink& sink, CaptureKind kind) {
    Stop();
    const evdev::DeviceRoles wanted{true, kind == CaptureKind::Recording};
    auto opened = m_opener(wanted);
    m_access = opened.access.status;
    qCDebug(lcCapture) << "input devices:" << opened.access.reason.c_str();

    const bool anyKeyboard =
        std::ranges::any_of(opened.sources, [](const auto& s) { return s.roles.keyboard; });
    const bool anyMouse = std::ranges::any_of(opened.sources, [](const auto& s) { return s.roles.mouse; });
    const std::uint64_t generation = ++m_generation;
    const bool reading =
        m_reader.Start(std::move(opened.sources), [this, generation](const evdev::InputEvent& event) {
            QMetaObject::invokeMethod(
                this, [this, generation, event] { Deliver(generation, event); }, Qt::QueuedConnection);
        });
    m_devicesDeliverKeys = reading && anyKeyboard;
    m_devicesDeliverButtons = reading && anyMouse && wanted.mouse;

    m_window.SetDelivery({!m_devicesDeliverKeys, !m_devicesDeliverButtons});
    const bool windowListens = m_window.Start(sink, kind);
    if (!windowListens && !reading) {
        return false;
    }
    m_sink = &sink;
    m_kind = kind;
    return true;
}

void SystemInputCapture::Stop() {
    m_reader.Stop();
    m_window.Stop();
    ++m_generation;
    m_sink = nullptr;
    m_devicesDeliverKeys = false;
    m_devicesDeliverButtons = false;
}

bool SystemInputCapture::IsSystemWide() const {
    if (IsRunning()) {
        return m_devicesDeliverKeys || m_devicesDeliverButtons;
    }
    return m_access == evdev::AccessStatus::Readable;
}

QString SystemInputCapture::SystemWideHintKey() const {
    if (IsSystemWide() || m_access != evdev::AccessStatus::PermissionDenied) {
        return {};
    }
    return QString::fromLatin1(kSystemWideCaptureHintKey);
}

void SystemInputCapture::Deliver(std::uint64_t generation, const evdev::InputEvent& event) {
    if (generation != m_generation || m_sink == nullptr) {
        return;
    }
    if (const auto* key = std::get_if<evdev::KeyEvent>(&event)) {
        const auto row = platform::RowForEvdev(key->code);
        if (!row || !platform::KeyCodeTable()[*row].scan) {
            return;
        }
        m_sink->OnCapturedKey(CapturedKey{*platform::KeyCodeTable()[*row].scan,
                                          key->action != evdev::KeyAction::Up,
                                          key->action == evdev::KeyAction::Repeat, ToMs(key->timeUs)});
    } else if (const auto* button = std::get_if<evdev::ButtonEvent>(&event)) {
        if (m_kind != CaptureKind::Recording) {
            return;
        }
        // The device does not say where the pointer is; the cursor position
        // as the event arrives is close enough to tell a click on our own
        // controls, such as the button that stops recording.
        m_sink->OnCapturedMouseButton(CapturedMouseButton{ButtonFor(button->button), button->down, true,
                                                          QCursor::pos(), ToMs(button->timeUs)});
    }
    // Motion is not passed on: neither key capture nor recording keeps it.
}

} // namespace holta::editors
