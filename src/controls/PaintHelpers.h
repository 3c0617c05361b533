#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QPalette;

namespace holta::controls {

enum class ButtonLook { Normal, Hot, Pushed, Disabled };

// The painted stand-ins for skin images, taken from the widget's palette so
// that they follow the program's theme.
void PaintButtonFace(QPainter& painter, const QRectF& rect, const QPalette& palette, ButtonLook look);
// A quiet "picture missing" mark: a framed landscape glyph.
void PaintMissingPicture(QPainter& painter, const QRectF& rect, const QPalette& palette);

QColor WithAlpha(QColor colour, int alpha);
// Mixes b into a; amount 0 is a, 1 is b.
QColor Mix(const QColor& a, const QColor& b, qreal amount);

} // namespace holta::controls
