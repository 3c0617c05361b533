#pragma once

#include "editors/capture/InputCapture.h"

#include <QObject>

class QKeyEvent;
class QMouseEvent;

namespace holta::editors {

// Listens to the program's own windows through an event filter on the
// application. Keys are taken where they enter a window, so each press is
// seen once however far it travels up the widget tree afterwards. While it
// runs, keys other than Caps Lock, Num Lock and Scroll Lock go no further:
// a captured key must not also type, move focus or trigger a shortcut.
class WindowInputCapture final : public QObject, public InputCapture {
    Q_OBJECT

public:
    // What reaches the sink. A source that already delivers keys or mouse
    // buttons from elsewhere turns these off; keys are swallowed either way.
    struct Delivery {
        bool keys = true;
        bool mouseButtons = true;
    };

    explicit WindowInputCapture(QObject* parent = nullptr);
    ~WindowInputCapture() override;

    bool Start(InputCaptureSink& sink, CaptureKind kind) override;
    void Stop() override;
    [[nodiscard]] bool IsRunning() const override { return m_sink != nullptr; }
    [[nodiscard]] bool IsSystemWide() const override { return false; }

    void SetDelivery(Delivery delivery) { m_delivery = delivery; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnKey(const QKeyEvent& event);
    void OnMouseButton(const QMouseEvent& event);

    InputCaptureSink* m_sink = nullptr;
    CaptureKind m_kind = CaptureKind::SingleKey;
    Delivery m_delivery;
};

} // namespace holta::editors
