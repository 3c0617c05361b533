#pragma once

#include <QColor>
#include <QString>

namespace holta::shell {

// The one accent colour of the dark theme (selection, focus, primary buttons).
inline constexpr QRgb kAccentColour = 0xFF00B2FFu;

// The shared dark style sheet "theme/dark.qss" of the skin folder with every
// pixel size scaled by `scale` (window DPI / 96). Empty, with a warning, when
// the file cannot be read.
[[nodiscard]] QString ThemeStyleSheet(double scale = 1.0);

// `styleSheet` with each "<number>px" multiplied by `scale` (at least 1px
// where the original was not 0).
[[nodiscard]] QString ScalePixelSizes(const QString& styleSheet, double scale);

} // namespace holta::shell
