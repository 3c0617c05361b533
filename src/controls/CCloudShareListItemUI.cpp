/*
 * Outlines a list row with one pixel while the pointer is over it and it is not selected. The
 * colour is the hot border colour, or a translucent accent when that colour is invalid.
 */
#include "controls/CCloudShareListItemUI.h"

#include "controls/PaintHelpers.h"

#include <QPainter>

namespace holta::controls {

CCloudShareListItemUI::CCloudShareListItemUI(QWidget* parent) : ListItemElement(parent) {
    setMinimumHeight(28);
}

void CCloudShareListItemUI::SetHotBorderColour(const QColor& colour) {
    m_hotBorder = colour;
    update();
}

void CCloudShareListItemUI::PaintOverRow(QPainter& painter) {
    if (IsHot() && !IsSelected()) {
        const QColor colour = m_hotBorder.isValid() ? m_hotBorder : WithAlpha(theme::Accent(), 180);
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1px line on pixel centres, inside the widget rect.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace holta::controls
