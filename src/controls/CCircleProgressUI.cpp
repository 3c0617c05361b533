/*
 * Draws a QProgressBar as a ring. paintEvent takes a centred square from the contents rect and
 * fills the whole ring in the background colour. It then fills a wedge in the foreground colour,
 * starting at the bottom and running clockwise, trimmed to the same ring. The wedge size comes
 * from the static SweepDegrees, which the member overload feeds with the bar's current value,
 * minimum and maximum. SetAttribute lets layouts set both colours from hex text and the value and
 * range from integers; the colour setters repaint at once.
 */
#include "controls/CCircleProgressUI.h"

#include "controls/PaintHelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace holta::controls {

CCircleProgressUI::CCircleProgressUI(QWidget* parent) : QProgressBar(parent) {
    // Text starts hidden, so paintEvent draws the centred label only after a caller turns text
    // back on.
    setTextVisible(false);
}

QColor CCircleProgressUI::BackgroundColour() const {
    // An invalid stored colour falls back to the theme, so a control nobody has coloured follows
    // the palette.
    return m_background.isValid() ? m_background : theme::Raised();
}
void CCircleProgressUI::SetBackgroundColour(const QColor& colour) {
    m_background = colour;
    update();
}
QColor CCircleProgressUI::ForegroundColour() const {
    return m_foreground.isValid() ? m_foreground : theme::Accent();
}
void CCircleProgressUI::SetForegroundColour(const QColor& colour) {
    m_foreground = colour;
    update();
}

int CCircleProgressUI::SweepDegrees() const {
    return SweepDegrees(value(), minimum(), maximum());
}

int CCircleProgressUI::SweepDegrees(int value, int minimum, int maximum) {
    // The span is worked out in double so maximum − minimum cannot overflow int, even for a range
    // such as -1 … INT_MAX.
    const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
    if (span <= 0) {
        return 0; // an empty range has nothing to show (and must not divide by zero)
    }
    // Value 25 with range 0 … 100 gives 25 / 100 × 360 = 90 degrees. The fraction is truncated,
    // then clamped, so a negative result gives 0 and a value beyond the span gives 360.
    const double sweep = std::trunc(static_cast<double>(value) / span * 360.0);
    return static_cast<int>(std::clamp(sweep, 0.0, 360.0));
}

bool CCircleProgressUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == QLatin1String("bkcolor") || key == QLatin1String("forecolor")) {
        QString text = value.trimmed();
        if (text.startsWith(QLatin1Char('#'))) {
            text.remove(0, 1);
        }
        bool ok = false;
        const uint argb = text.toUInt(&ok, 16);
        if (!ok) {
            // Colour text that does not parse as hex still counts as handled, and the colour stays
            // as it was.
            return true;
        }
        QColor colour = QColor::fromRgba(argb);
        // Six or fewer digits carry no alpha byte. For example, "#FF0000" parses to 0x00FF0000,
        // whose alpha of 0 is raised to 255. Eight digits keep the alpha from the top byte.
        if (text.size() <= 6) {
            colour.setAlpha(255);
        }
        key == QLatin1String("bkcolor") ? SetBackgroundColour(colour) : SetForegroundColour(colour);
        return true;
    }
    bool ok = false;
    // Parsed once for all numeric keys. A known key whose value is not an integer falls to the
    // final branch and returns false, just as an unknown name does.
    const int number = value.toInt(&ok);
    if (key == QLatin1String("value") && ok) {
        setValue(number);
    } else if (key == QLatin1String("min") && ok) {
        setMinimum(number);
    } else if (key == QLatin1String("max") && ok) {
        setMaximum(number);
    } else {
        return false;
    }
    return true;
}

void CCircleProgressUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentsRect();
    const qreal side = std::min(area.width(), area.height());
    if (side <= 0) {
        return;
    }
    const QRectF outer(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // The ring width is capped at half the side so the inner rect never turns inside out. For
    // example, side 12 gives ring 6, an empty hole and a filled disc.
    const qreal ring = std::min<qreal>(kRingWidth, side / 2);
    const QRectF inner = outer.adjusted(ring, ring, -ring, -ring);

    QPainterPath hole;
    hole.addEllipse(inner);
    QPainterPath track;
    track.addEllipse(outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BackgroundColour());
    // Subtracting the hole leaves only the ring, so the centre stays unpainted.
    painter.drawPath(track.subtracted(hole));

    const int sweep = SweepDegrees();
    if (sweep > 0) {
        // Qt counts angles counter-clockwise from three o'clock in 1/16°: the
        // arc starts straight down and runs clockwise.
        QPainterPath arc;
        // Starting at the centre and closing the path makes a pie wedge; subtracting the hole then
        // trims it to the ring.
        arc.moveTo(outer.center());
        arc.arcTo(outer, -90.0, -static_cast<qreal>(sweep));
        arc.closeSubpath();
        painter.setBrush(ForegroundColour());
        painter.drawPath(arc.subtracted(hole));
    }
    // The text is centred inside the hole, not over the ring.
    if (isTextVisible()) {
        painter.setPen(theme::Text());
        painter.drawText(inner, Qt::AlignCenter, text());
    }
}

} // namespace holta::controls
