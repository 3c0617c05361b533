/*
 * Implements the router: Attach walks a widget tree, Wire connects each named widget's signals
 * once to lambdas that call Emit, and Emit packs the sender's object name, the sender and up to
 * two values into a Notification for the single receiver. Line edits are also watched through the
 * router's event filter for focus changes. SplitPrefixedName parses numbered control names
 * independently of the routing.
 */
#include "shell/ui/NotifyRouter.h"

#include "controls/NotifyingControl.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>

namespace holta::shell {

namespace {
// Dynamic property set on each wired widget; without it a second Attach over the same subtree
// would connect the signals again and every event would be sent twice.
const char* const kWiredProperty = "holtaRouted";
} // namespace

// "DPI_slider_3" cuts at index 10, giving prefix "DPI_slider_" and number 3; "key_" has an empty
// tail, toInt fails and the number is 0; "abc" has no underscore and gives an empty prefix and 0.
PrefixedName SplitPrefixedName(const QString& name) {
    const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
    if (cut < 0) {
        return {};
    }
    bool ok = false;
    const int number = name.mid(cut + 1).toInt(&ok);
    return {name.left(cut + 1), ok ? number : 0};
}

NotifyRouter::NotifyRouter(Receiver receiver, QObject* parent) : QObject(parent), m_receiver(std::move(receiver)) {}

// A null root is ignored. findChildren searches recursively, so grandchildren are wired too, after
// the root.
void NotifyRouter::Attach(QWidget* root) {
    if (root == nullptr) {
        return;
    }
    Wire(root);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        Wire(child);
    }
}

// With no receiver set the notification is dropped.
void NotifyRouter::Send(const Notification& notification) const {
    if (m_receiver) {
        m_receiver(notification);
    }
}

void NotifyRouter::Emit(QWidget* sender, const QString& type, const QVariant& wParam, const QVariant& lParam) const {
    // The sender's name is read at emit time, so a renamed widget reports its new name.
    Send(Notification{type, sender->objectName(), sender, wParam, lParam});
}

void NotifyRouter::Wire(QWidget* widget) {
    // Unnamed widgets are skipped without being marked, so if they are named later a further
    // Attach can still wire them.
    if (widget->objectName().isEmpty() || widget->property(kWiredProperty).toBool()) {
        return;
    }
    widget->setProperty(kWiredProperty, true);

    // Checked outside the else-if chain, so a custom control that is also, say, a button gets both
    // its own notifications and the standard ones.
    if (auto* own = dynamic_cast<controls::NotifyingControl*>(widget)) {
        // The notifier lives inside the control; the guard makes it do nothing once the widget has
        // been destroyed.
        QPointer<QWidget> guard(widget);
        own->SetNotifier([this, guard](const QString& type, const QVariant& w, const QVariant& l) {
            if (guard) {
                Emit(guard, type, w, l);
            }
        });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { Emit(button, QStringLiteral("click")); });
        // toggled sends "selectchanged" with the new state on both check and uncheck; a click on a
        // checkable button therefore sends "click" and "selectchanged".
        if (button->isCheckable()) {
            connect(button, &QAbstractButton::toggled, this, [this, button](bool on) {
                Emit(button, QStringLiteral("selectchanged"), on);
            });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated fires only on user choice, so setting the index in code sends nothing.
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            Emit(combo, QStringLiteral("itemselect"), index);
        });
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        connect(slider, &QAbstractSlider::sliderMoved, this, [this, slider](int value) {
            Emit(slider, QStringLiteral("movevaluechanged"), value);
        });
        // valueChanged also fires for values set in code and, with tracking on, during a drag, so
        // a drag sends both types.
        connect(slider, &QAbstractSlider::valueChanged, this, [this, slider](int value) {
            Emit(slider, QStringLiteral("valuechanged"), value);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // textEdited fires only for user edits, not setText.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { Emit(edit, QStringLiteral("textchanged")); });
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { Emit(edit, QStringLiteral("return")); });
        // Routes this edit's focus changes through eventFilter below.
        edit->installEventFilter(this);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // currentRowChanged also fires for changes made in code, with -1 when the selection is
        // cleared.
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            Emit(list, QStringLiteral("itemselect"), row);
        });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        connect(tabs, &QTabBar::currentChanged, this, [this, tabs](int index) {
            Emit(tabs, QStringLiteral("selectchanged"), index);
        });
    }
}

// Only widgets that Wire gave this filter, the line edits, arrive here.
bool NotifyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            Emit(widget, QStringLiteral("killfocus"));
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            Emit(widget, QStringLiteral("setfocus"));
        }
    }
    // The base result is returned, so the event is never consumed and the widget still handles
    // focus normally.
    return QObject::eventFilter(watched, event);
}

} // namespace holta::shell
