#pragma once

#include <QPointer>
#include <QWidget>

class QWindow;

namespace holta::controls {

// Holds a foreign widget or native window in its place: the hosted widget
// follows the control's position, size and visibility.
class CWndUI final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CWndUI)

public:
    explicit CWndUI(QWidget* parent = nullptr);
    // A separate hosted window is hidden with us; a child goes with us.
    ~CWndUI() override;

    // A widget with no parent or a child of this control is fitted into the
    // control; a top-level window is kept over it (the caller keeps owning a
    // top-level window). Null detaches.
    void SetHostedWidget(QWidget* widget);
    // A native window is wrapped in a container that becomes our child.
    void SetHostedWindow(QWindow* window);
    QWidget* HostedWidget() const { return m_hosted.data(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QPointer<QWidget> m_hosted;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace holta::controls
