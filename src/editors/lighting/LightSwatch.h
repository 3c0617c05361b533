#pragma once

#include <QColor>

class QAbstractButton;

namespace holta::editors {

// Colour swatch buttons: the button's background colour is its colour.
void SetSwatchColour(QAbstractButton* button, QRgb colour);
// 0 for a button that never got a colour.
[[nodiscard]] QRgb SwatchColour(const QAbstractButton* button);

// The record's colour bytes as 0xFFRRGGBB, and back.
[[nodiscard]] QRgb OpaqueColour(int red, int green, int blue);

} // namespace holta::editors
