#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace holta::controls {

// A control that sends notifications of its own ("dbclick", "msenter",
// "click_select_end", ...) besides the signals of its Qt base class. The
// window's router installs the notifier when it wires up a layout.
class NotifyingControl {
public:
    using Notifier = std::function<void(const QString& type, const QVariant& wParam, const QVariant& lParam)>;

    virtual ~NotifyingControl() = default;

    void SetNotifier(Notifier notifier) { m_notifier = std::move(notifier); }

protected:
    void SendNotify(const QString& type, const QVariant& wParam = {}, const QVariant& lParam = {}) const {
        if (m_notifier) {
            m_notifier(type, wParam, lParam);
        }
    }

private:
    Notifier m_notifier;
};

} // namespace holta::controls
