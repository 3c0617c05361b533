#pragma once

#include "shell/ui/Notification.h"

#include <QObject>

#include <functional>

namespace holta::shell {

// Turns the signals of a layout's named widgets into notifications and hands
// them to one receiver (the window's Notify):
//   button clicked → "click"; checkable button toggled on → "selectchanged";
//   combo box / list selection → "itemselect"; slider value → "valuechanged",
//   slider drag → "movevaluechanged"; line edit text → "textchanged",
//   editing finished/focus lost → "killfocus", Enter → "return";
//   custom controls send their own ("dbclick", "click_select_end", "msenter", ...).
class NotifyRouter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotifyRouter)

public:
    using Receiver = std::function<void(const Notification&)>;

    explicit NotifyRouter(Receiver receiver, QObject* parent = nullptr);

    // Wires every named widget under root (root included). Safe to call again
    // for a subtree added later; a widget is wired once.
    void Attach(QWidget* root);

    // Sends a notification as if a control had (tests, timers).
    void Send(const Notification& notification) const;

private:
    void Wire(QWidget* widget);
    void Emit(QWidget* sender, const QString& type, const QVariant& wParam = {}, const QVariant& lParam = {}) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Receiver m_receiver;
};

} // namespace holta::shell
