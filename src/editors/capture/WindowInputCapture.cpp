#include "editors/capture/WindowInputCapture.h"

#include "editors/capture/CaptureClock.h"
#include "platform/input/LinuxKeyMap.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace holta::editors {

namespace {

// The keys that still reach the rest of the desktop while capturing, by the
// virtual key of their table row.
constexpr std::uint16_t kVirtualCapsLock = 0x14;
constexpr std::uint16_t kVirtualNumLock = 0x90;
constexpr std::uint16_t kVirtualScrollLock = 0x91;

bool IsLockKey(const QKeyEvent& event, const std::optional<platform::KeyRow>& row) {
    if (row) {
        const auto virtualKey = platform::KeyCodeTable()[*row].virtualKey;
        return virtualKey == kVirtualCapsLock || virtualKey == kVirtualNumLock ||
               virtualKey == kVirtualScrollLock;
    }
    const int key = event.key();
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

std::optional<CapturedButton> ButtonFor(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return CapturedButton::Left;
    case Qt::RightButton:
        return CapturedButton::Right;
    case Qt::MiddleButton:
        return CapturedButton::Middle;
    case Qt::BackButton:
        return CapturedButton::Back;
    case Qt::ForwardButton:
        return CapturedButton::Forward;
    default:
        return std::nullopt;
    }
}

} // namespace

WindowInputCapture::WindowInputCapture(QObject* parent) : QObject(parent) {}

WindowInputCapture::~WindowInputCapture() {
    Stop();
}

bool WindowInputCapture::Start(InputCaptureSink& sink, CaptureKind kind) {
    auto* application = QCoreApplication::instance();
    if (application == nullptr) {
        return false;
    }
    if (m_sink == nullptr) {
        application->installEventFilter(this);
    }
    m_sink = &sink;
    m_kind = kind;
    return true;
}

void WindowInputCapture::Stop() {
    if (m_sink == nullptr) {
        return;
    }
    m_sink = nullptr;
    if (auto* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool WindowInputCapture::eventFilter(QObject* watched, QEvent* event) {
    if (m_sink == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Accepting the override keeps a shortcut from firing for a key that
        // is being captured; the key press itself follows and is handled below.
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (IsLockKey(key, platform::RowForQtNativeScanCode(key.nativeScanCode()))) {
            return false;
        }
        event->accept();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Only where the key enters a window; the same event then goes on to
        // widgets and their parents, which must not count it again.
        return watched->isWindowType() && OnKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (watched->isWindowType()) {
            OnMouseButton(static_cast<const QMouseEvent&>(*event));
        }
        return false;
    default:
        return false;
    }
}

bool WindowInputCapture::OnKey(const QKeyEvent& event) {
    const auto row = platform::RowForQtNativeScanCode(event.nativeScanCode());
    const bool swallow = !IsLockKey(event, row);
    const bool down = event.type() == QEvent::KeyPress;
    // A held key repeats as release-press pairs that are both marked as
    // repeats; the release is no real release and is not passed on.
    const bool repeatRelease = !down && event.isAutoRepeat();
    if (m_delivery.keys && row && !repeatRelease) {
        if (const auto& scan = platform::KeyCodeTable()[*row].scan) {
            m_sink->OnCapturedKey(CapturedKey{*scan, down, event.isAutoRepeat(), CaptureNowMs()});
        }
    }
    return swallow;
}

void WindowInputCapture::OnMouseButton(const QMouseEvent& event) {
    if (m_kind != CaptureKind::Recording || !m_delivery.mouseButtons) {
        return;
    }
    const auto button = ButtonFor(event.button());
    if (!button) {
        return;
    }
    m_sink->OnCapturedMouseButton(CapturedMouseButton{*button, event.type() == QEvent::MouseButtonPress, true,
                                                      event.globalPosition().toPoint(), CaptureNowMs()});
}

} // namespace holta::editors
