/*
 * Maps names to control factories. Register replaces the factory of an existing class name in
 * place, otherwise it appends one, so ClassNames keeps registration order. Aliases map lower-cased
 * element names to class names. Find first tries class names case-sensitively, then aliases in any
 * case; Create and Knows both use it.
 */
#include "controls/ControlRegistry.h"

#include <QWidget>

namespace holta::controls {

void ControlRegistry::Register(const QString& className, ControlCreator creator) {
    for (Entry& e : m_entries) {
        if (e.className == className) {
            e.creator = std::move(creator);
            return;
        }
    }
    m_entries.push_back({className, std::move(creator)});
}

void ControlRegistry::RegisterAlias(const QString& elementName, const QString& className) {
    // Duplicate aliases are kept. Find takes the first alias whose class is registered.
    m_aliases.emplace_back(elementName.toLower(), className);
}

const ControlRegistry::Entry* ControlRegistry::Find(const QString& name) const {
    for (const Entry& e : m_entries) {
        // Class names must match exactly, case included.
        if (e.className == name) {
            return &e;
        }
    }
    const QString lower = name.toLower();
    for (const auto& [alias, className] : m_aliases) {
        if (alias == lower) {
            for (const Entry& e : m_entries) {
                if (e.className == className) {
                    return &e;
                }
            }
        }
    }
    return nullptr;
}

QWidget* ControlRegistry::Create(const QString& name, QWidget* parent) const {
    const Entry* e = Find(name);
    // An entry with an empty creator yields null, although Knows still reports the name.
    return e != nullptr && e->creator ? e->creator(parent) : nullptr;
}

bool ControlRegistry::Knows(const QString& name) const { return Find(name) != nullptr; }

QStringList ControlRegistry::ClassNames() const {
    QStringList names;
    for (const Entry& e : m_entries) {
        names << e.className;
    }
    return names;
}

} // namespace holta::controls
