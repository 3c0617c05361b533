/*
 * Collects each notification a control sends, as a type plus two parameters, in the order they
 * arrive. Tests then compare counts or the type sequence.
 */
#pragma once

#include "controls/NotifyingControl.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace holta::controls::test {

// Records what a control sends.
struct NotifyLog {
    struct Sent {
        QString type;
        QVariant wParam;
        QVariant lParam;
    };
    std::vector<Sent> sent;

    // The notifier keeps a pointer to this log, so the log must stay alive while the control can
    // still notify.
    void Listen(NotifyingControl& control) {
        control.SetNotifier([this](const QString& type, const QVariant& w, const QVariant& l) {
            sent.push_back({type, w, l});
        });
    }
    // Counts only entries whose type matches exactly.
    long Count(const QString& type) const {
        return std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.type == type; });
    }
    // Returns just the types, in send order, for comparing whole sequences.
    std::vector<QString> Types() const {
        std::vector<QString> types;
        for (const Sent& s : sent) {
            types.push_back(s.type);
        }
        return types;
    }
};

} // namespace holta::controls::test
