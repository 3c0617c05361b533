#pragma once

#include "controls/AttributeTarget.h"
#include "controls/NotifyingControl.h"

#include <QWidget>

namespace holta::controls {

// A row of a list built from widgets: it can be hot, selected and activated.
// Its sibling rows under the same parent act as its list: a plain selection
// clears theirs. It sends "itemselect" when the user changes its selection
// and "itemactivate" when it is activated.
class ListItemElement : public QWidget, public NotifyingControl, public AttributeTarget {
    Q_OBJECT
    Q_PROPERTY(bool menu READ MenuUsed WRITE SetMenuUsed)

public:
    explicit ListItemElement(QWidget* parent = nullptr);

    bool IsSelected() const { return m_selected; }
    // Selects this row alone among its siblings, or adds it (keepOthers).
    void Select(bool selected, bool keepOthers = false);
    bool IsHot() const { return m_hot; }
    // True when the row is enabled and visible; sends "itemactivate".
    bool Activate();

    bool MenuUsed() const { return m_menuUsed; }
    void SetMenuUsed(bool used) { m_menuUsed = used; }

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void SetHot(bool hot);
    // Extra drawing of a subclass over the row background.
    virtual void PaintOverRow(QPainter& painter);

private:
    bool m_selected = false;
    bool m_hot = false;
    bool m_menuUsed = false;
};

} // namespace holta::controls
