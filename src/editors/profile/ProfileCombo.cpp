/*
 * Lets QComboBox paint the combo, then draws its own chevron over it; the styled item delegate
 * lets style sheet rules reach the drop-down rows.
 */
#include "editors/profile/ProfileCombo.h"

#include "controls/PaintHelpers.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace holta::editors {

ProfileCombo::ProfileCombo(QWidget* parent) : QComboBox(parent) {
    // The styled delegate lets the style sheet set the row height and colours.
    setItemDelegate(new QStyledItemDelegate(this));
}

void ProfileCombo::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The chevron takes the accent while hovered or while its list is open.
    const bool lit = isEnabled() && (underMouse() || view()->isVisible());
    QColor ink = lit ? controls::theme::Accent() : controls::theme::MutedText();
    if (!isEnabled()) {
        ink = controls::WithAlpha(ink, 110);
    }
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(width() - 13.0, height() / 2.0);
    const qreal half = 4.0;
    // dy flips with the list: closed, the points sit at (-4,-2), (0,2) and (4,-2) from c, a V
    // pointing down; open, the V points up.
    const qreal dy = view()->isVisible() ? -2.0 : 2.0;
    painter.drawPolyline(QPolygonF({c + QPointF(-half, -dy), c + QPointF(0, dy), c + QPointF(half, -dy)}));
}

} // namespace holta::editors
