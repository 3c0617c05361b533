/*
 * Routes a named text attribute to a control. It goes first to the control's own SetAttribute,
 * then to a declared Qt property of that name.
 */
#include "controls/AttributeTarget.h"

#include <QObject>
#include <QVariant>

namespace holta::controls {

bool ApplyAttribute(QObject* object, const QString& name, const QString& value) {
    if (object == nullptr) {
        return false;
    }
    if (auto* target = dynamic_cast<AttributeTarget*>(object);
        target != nullptr && target->SetAttribute(name, value)) {
        return true;
    }
    // indexOfProperty limits this to declared properties, so an unknown name never creates a
    // dynamic property.
    const QByteArray property = name.toUtf8();
    return object->metaObject()->indexOfProperty(property.constData()) >= 0 &&
           object->setProperty(property.constData(), QVariant(value));
}

} // namespace holta::controls
