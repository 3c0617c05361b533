#pragma once

#include <QString>

class QObject;

namespace holta::controls {

// A control that takes layout attributes by name and text value. Most
// attributes are also Q_PROPERTYs of the same name; the few whose names clash
// with QWidget properties ("font", "cursor") are reachable only here.
class AttributeTarget {
public:
    virtual ~AttributeTarget() = default;

    // True when the control knows the attribute (and has applied it).
    virtual bool SetAttribute(const QString& name, const QString& value) = 0;
};

// Gives an attribute to any object: to SetAttribute when it is one of ours and
// knows the name, else to the Qt property of that name.
bool ApplyAttribute(QObject* object, const QString& name, const QString& value);

} // namespace holta::controls
