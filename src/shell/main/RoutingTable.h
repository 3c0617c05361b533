#pragma once

#include "shell/ui/Notification.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace holta::shell {

// Handlers of one notification type, by exact control name and by name
// prefix ("key_" + number). Editors add their rows as they are built.
class RoutingTable {
public:
    using Handler = std::function<void(const Notification&)>;
    using PrefixHandler = std::function<void(const Notification&, int number)>;

    void Add(const QString& name, Handler handler) { m_byName.insert(name, std::move(handler)); }
    void AddPrefix(const QString& prefix, PrefixHandler handler) {
        m_byPrefix.emplace_back(prefix, std::move(handler));
    }

    // Runs the row for the sender's name, else the first row whose prefix is
    // the sender's prefix. False when no row matched.
    bool Dispatch(const Notification& n) const {
        if (const auto it = m_byName.constFind(n.sender); it != m_byName.constEnd()) {
            it.value()(n);
            return true;
        }
        const PrefixedName split = SplitPrefixedName(n.sender);
        if (split.prefix.isEmpty()) {
            return false;
        }
        for (const auto& [prefix, handler] : m_byPrefix) {
            if (prefix == split.prefix) {
                handler(n, split.number);
                return true;
            }
        }
        return false;
    }

private:
    QHash<QString, Handler> m_byName;
    std::vector<std::pair<QString, PrefixHandler>> m_byPrefix;
};

} // namespace holta::shell
