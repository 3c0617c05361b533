/*
 * Keeps a swatch button's colour in a dynamic property and shows it through a style sheet that
 * sets the normal background and a faded one for the disabled state; SwatchColour reads the
 * property back.
 */
#include "editors/lighting/LightSwatch.h"

#include "controls/PaintHelpers.h"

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
    // A disabled swatch fades into the window, like the rest of its area.
    const QColor shown = QColor::fromRgb(colour);
    const QColor faded = controls::Mix(shown, controls::theme::Window(), 0.7);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }"
                                         "QPushButton:disabled { background-color: %2; }")
                              .arg(shown.name(QColor::HexRgb), faded.name(QColor::HexRgb)));
}

QRgb SwatchColour(const QAbstractButton* button) {
    if (button == nullptr) {
        return 0;
    }
    // A button never given a colour has no such property, and the empty QVariant converts to 0.
    return static_cast<QRgb>(button->property(kColourProperty).toUInt());
}

QRgb OpaqueColour(int red, int green, int blue) {
    return qRgb(red, green, blue);
}

} // namespace holta::editors
