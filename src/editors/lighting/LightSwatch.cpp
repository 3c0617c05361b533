#include "editors/lighting/LightSwatch.h"

#include <QAbstractButton>
#include <QVariant>

namespace holta::editors {

namespace {
constexpr const char* kColourProperty = "swatchColour";
}

void SetSwatchColour(QAbstractButton* button, QRgb colour) {
    if (button == nullptr) {
        return;
    }
    button->setProperty(kColourProperty, static_cast<uint>(colour));
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }")
                              .arg(QColor::fromRgb(colour).name(QColor::HexRgb)));
}

QRgb SwatchColour(const QAbstractButton* button) {
    if (button == nullptr) {
        return 0;
    }
    return static_cast<QRgb>(button->property(kColourProperty).toUInt());
}

QRgb OpaqueColour(int red, int green, int blue) {
    return qRgb(red, green, blue);
}

} // namespace holta::editors
