/*
 * Shared helpers for the input capture tests. `CollectingSink` records every key and button a
 * capture delivers and whether each delivery ran on the application's thread. `KeyCountingWidget`
 * shows whether a key got past the capture to the focused widget. `SendKey` and `SendButton` post
 * events straight to a `QWindow`, the way the window system would.
 */
#pragma once

#include "editors/capture/InputCapture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <vector>

namespace holta::editors::test {

// Keeps what a capture hands over, and on which thread.
struct CollectingSink final : InputCaptureSink {
    void OnCapturedKey(const CapturedKey& key) override {
        keys.push_back(key);
        // The flag only ever goes from true to false, so a single delivery from another thread is
        // still visible after later ones.
        onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    void OnCapturedMouseButton(const CapturedMouseButton& button) override {
        buttons.push_back(button);
        onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    std::vector<CapturedKey> keys;
    std::vector<CapturedMouseButton> buttons;
    bool onUiThread = true;
};

// A widget that counts the key presses that reach it.
class KeyCountingWidget final : public QWidget {
public:
    int presses = 0;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        ++releases;
        event->accept();
    }
};

// A key as the window system hands it to a window: XKB keycode = evdev + 8.
inline bool SendKey(QWindow* window, QEvent::Type type, int qtKey, std::uint32_t evdev,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    // A native code of 0 stays 0, meaning "no native code"; any other code is shifted by 8, so
    // `KEY_A` (30) arrives as 38.
    QKeyEvent event(type, qtKey, modifiers, evdev == 0 ? 0 : evdev + 8, 0, 0, QString(), autoRepeat);
    return QCoreApplication::sendEvent(window, &event);
}

inline void SendButton(QWindow* window, QEvent::Type type, Qt::MouseButton button, QPoint local) {
    const QPointF global = window->mapToGlobal(local);
    // The held buttons include the button on a press and are empty on a release, because the
    // button is already up by then.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(local), global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace holta::editors::test
