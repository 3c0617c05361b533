/*
 * A selectable list row widget. A plain click selects it and clears its sibling rows, while
 * Ctrl-click toggles it and keeps the others. A double-click activates it, and a context menu
 * sends "menu" with the position when the menu attribute is true. paintEvent draws the selected or
 * hot background and then calls PaintOverRow for subclasses. The row sends "itemselect" when its
 * own state changes and "itemactivate" on activation.
 */
#include "controls/ListItemElement.h"

#include "controls/PaintHelpers.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace holta::controls {

ListItemElement::ListItemElement(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::ClickFocus);
}

void ListItemElement::Select(bool selected, bool keepOthers) {
    // Only direct sibling rows are cleared. They change quietly, with no itemselect of their own.
    if (selected && !keepOthers && parentWidget() != nullptr) {
        for (ListItemElement* sibling :
             parentWidget()->findChildren<ListItemElement*>(Qt::FindDirectChildrenOnly)) {
            if (sibling != this && sibling->m_selected) {
                sibling->m_selected = false;
                sibling->update();
            }
        }
    }
    // Reselecting a selected row sends nothing, although its siblings were still cleared above.
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    update();
    SendNotify(QStringLiteral("itemselect"));
}

bool ListItemElement::Activate() {
    // Disabled or hidden rows refuse, and the false return tells the caller.
    if (!isEnabled() || !isVisible()) {
        return false;
    }
    SendNotify(QStringLiteral("itemactivate"));
    return true;
}

bool ListItemElement::SetAttribute(const QString& name, const QString& value) {
    if (name.compare(QLatin1String("menu"), Qt::CaseInsensitive) == 0) {
        // Only "true", in any case, turns the menu on; any other value turns it off.
        SetMenuUsed(value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        return true;
    }
    return false;
}

void ListItemElement::SetHot(bool hot) {
    if (m_hot != hot) {
        m_hot = hot;
        update();
    }
}

void ListItemElement::enterEvent(QEnterEvent* event) {
    SetHot(true);
    QWidget::enterEvent(event);
}

void ListItemElement::leaveEvent(QEvent* event) {
    SetHot(false);
    QWidget::leaveEvent(event);
}

void ListItemElement::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        // Ctrl-click flips this row alone: a selected row becomes unselected and the others keep
        // their state.
        if (event->modifiers() & Qt::ControlModifier) {
            Select(!m_selected, true);
        } else {
            Select(true);
        }
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ListItemElement::mouseDoubleClickEvent(QMouseEvent* event) {
    // Activate checks enabled and visible itself, so the event is accepted even when activation is
    // refused.
    if (event->button() == Qt::LeftButton) {
        Activate();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void ListItemElement::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menuUsed) {
        // The position is in the row's own coordinates.
        SendNotify(QStringLiteral("menu"), event->pos().x(), event->pos().y());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

void ListItemElement::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor accent = theme::Accent();
    // Selected takes precedence over hot; a 3 px accent bar marks the left edge.
    if (m_selected) {
        painter.fillRect(rect(), WithAlpha(accent, 70));
        painter.fillRect(QRect(0, 0, 3, height()), accent);
    } else if (m_hot) {
        painter.fillRect(rect(), WithAlpha(theme::Raised(), 140));
    }
    PaintOverRow(painter);
}

void ListItemElement::PaintOverRow(QPainter& /*painter*/) {}

} // namespace holta::controls
