#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace holta::controls {

using ControlCreator = std::function<QWidget*(QWidget* parent)>;

// Creates the program's own control classes by name: by class name
// ("CDeviceKeyButtonUI", case as registered) or by the shorter element name
// layouts may use ("DeviceKeyButton", any case).
class ControlRegistry {
public:
    void Register(const QString& className, ControlCreator creator);
    void RegisterAlias(const QString& elementName, const QString& className);

    // Null when the name is unknown.
    QWidget* Create(const QString& name, QWidget* parent) const;
    bool Knows(const QString& name) const;
    // Class names in registration order.
    QStringList ClassNames() const;

private:
    struct Entry {
        QString className;
        ControlCreator creator;
    };
    const Entry* Find(const QString& name) const;

    std::vector<Entry> m_entries;
    std::vector<std::pair<QString, QString>> m_aliases;   // lower-case element name -> class name
};

// Registers the custom controls of this library under their class and element names.
void RegisterCustomControls(ControlRegistry& registry);

} // namespace holta::controls
