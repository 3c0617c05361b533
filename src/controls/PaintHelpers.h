#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace holta::controls {

// The program's dark theme (the colours of the shared style sheet). The
// controls draw with these rather than the widget palette, which style sheets
// leave at the platform's light defaults.
namespace theme {
QColor Window();  // window background
QColor Surface(); // buttons, key caps
QColor Raised();  // hovered surfaces
QColor Border();
QColor Deep(); // shadows, recesses
QColor Text();
QColor MutedText();
QColor Accent();

// A style sheet written with the theme's colours as %1 to %8, in the order
// above: window, surface, raised, border, deep, text, muted text, accent.
// Placeholders from %9 on are left for the caller's own .arg().
QString StyleSheet(const QString& sheet);
} // namespace theme

enum class ButtonLook { Normal, Hot, Pushed, Disabled };

// The painted stand-ins for skin images.
void PaintButtonFace(QPainter& painter, const QRectF& rect, ButtonLook look);
// A quiet "picture missing" mark: a framed landscape glyph.
void PaintMissingPicture(QPainter& painter, const QRectF& rect);

QColor WithAlpha(QColor colour, int alpha);
// Mixes b into a; amount 0 is a, 1 is b.
QColor Mix(const QColor& a, const QColor& b, qreal amount);

} // namespace holta::controls
