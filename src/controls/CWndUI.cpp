/*
 * Keeps a hosted widget matched to this control. A child widget gets the control's rectangle and
 * visibility. A separate window is placed at the control's global position and follows moves and
 * resizes of the control's top-level window through an event filter. Place is the one routine that
 * does this. It runs when the host is set, when the control's geometry, visibility or parent
 * changes, and when the watched window moves or resizes. Both pointers are QPointers, so a deleted
 * widget reads as null.
 */
#include "controls/CWndUI.h"

#include <QEvent>
#include <QWindow>

namespace holta::controls {

CWndUI::CWndUI(QWidget* parent) : QWidget(parent) {}

CWndUI::~CWndUI() {
    // Removes the filter that Place installed on the top-level window.
    if (m_watchedWindow != nullptr) {
        m_watchedWindow->removeEventFilter(this);
    }
    // A separate window outlives this control, so it is hidden; a child is destroyed with its
    // parent by Qt ownership.
    if (m_hosted != nullptr && m_hosted->parentWidget() != this) {
        m_hosted->hide();
    }
}

void CWndUI::SetHostedWidget(QWidget* widget) {
    if (m_hosted == widget) {
        return;
    }
    // The previous child is only hidden; it stays our child and is not deleted.
    if (m_hosted != nullptr && m_hosted->parentWidget() == this) {
        m_hosted->hide();
    }
    m_hosted = widget;
    // A parentless plain widget becomes our child; a tool, popup or dialog
    // window stays a window of its own and is kept over our place.
    if (widget != nullptr && widget->parentWidget() == nullptr &&
        (widget->windowType() == Qt::Widget || widget->windowType() == Qt::Window)) {
        widget->setParent(this);
    }
    Place();
}

void CWndUI::SetHostedWindow(QWindow* window) {
    // The container is created with this control as parent, so SetHostedWidget fits it as a child;
    // a null window detaches.
    SetHostedWidget(window != nullptr ? QWidget::createWindowContainer(window, this) : nullptr);
}

bool CWndUI::event(QEvent* event) {
    // The base runs first, so Place sees the updated geometry and visibility.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ParentChange:
        Place();
        break;
    default:
        break;
    }
    return handled;
}

bool CWndUI::eventFilter(QObject* watched, QEvent* event) {
    // Only moves and resizes of the watched top-level window matter. The base result is returned,
    // so the event still reaches the window.
    if (watched == m_watchedWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        Place();
    }
    return QWidget::eventFilter(watched, event);
}

void CWndUI::Place() {
    if (m_hosted == nullptr) {
        return;
    }
    if (m_hosted->parentWidget() == this) {
        // A child fills the whole control.
        m_hosted->setGeometry(rect());
        m_hosted->setVisible(isVisible());
        return;
    }
    // A separate window sits over our place on the screen and follows our window.
    if (QWidget* top = window(); top != m_watchedWindow) {
        if (m_watchedWindow != nullptr) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    // A separate window is positioned in screen coordinates.
    m_hosted->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), size()));
    m_hosted->setVisible(isVisible());
}

} // namespace holta::controls
