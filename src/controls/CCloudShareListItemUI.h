#pragma once

#include "controls/ListItemElement.h"

#include <QColor>

namespace holta::controls {

// A list row that outlines itself while the pointer is over it and it is not
// selected. It sends "itemactivate" when activated and "menu" on a context
// menu request when its menu is in use.
class CCloudShareListItemUI final : public ListItemElement {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCloudShareListItemUI)
    // Invalid: the palette's accent colour.
    Q_PROPERTY(QColor hotbordercolor READ HotBorderColour WRITE SetHotBorderColour)

public:
    explicit CCloudShareListItemUI(QWidget* parent = nullptr);

    QColor HotBorderColour() const { return m_hotBorder; }
    void SetHotBorderColour(const QColor& colour);

protected:
    void PaintOverRow(QPainter& painter) override;

private:
    QColor m_hotBorder;
};

} // namespace holta::controls
