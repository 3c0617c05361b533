#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace holta::shell {

// One user-interface event as the window routes it: its type ("click",
// "selectchanged", "itemselect", "valuechanged", ...), the sender's layout
// name and the sender itself.
struct Notification {
    QString type;
    QString sender;
    QPointer<QWidget> control;
    QVariant wParam;
    QVariant lParam;
};

// A numbered control name ("DPI_slider_3") split at its last underscore:
// prefix "DPI_slider_" and number 3. A name without underscore has no prefix;
// a bare prefix ("key_") gives number 0.
struct PrefixedName {
    QString prefix;
    int number = 0;
};
PrefixedName SplitPrefixedName(const QString& name);

} // namespace holta::shell
