/*
 * A panel that draws a background image and selects CDeviceKeyButtonUI descendants with a rubber
 * band. A left press arms it, and the first move away from the press point starts a drag. Each
 * move rebuilds the normalized rectangle from the press point and the pointer, then repaints the
 * band. Releasing after a drag applies the rectangle to every key button under the panel and sends
 * "click_select_end"; releasing without a drag changes nothing.
 */
#include "controls/CSelectPanelUI.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/PaintHelpers.h"
#include "controls/SkinImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace holta::controls {

CSelectPanelUI::CSelectPanelUI(QWidget* parent) : QWidget(parent) {}

void CSelectPanelUI::SetBackgroundImage(const QString& image) {
    m_backgroundImage = image;
    update();
}

bool CSelectPanelUI::SetAttribute(const QString& name, const QString& value) {
    if (name.compare(QLatin1String("bkimage"), Qt::CaseInsensitive) == 0) {
        SetBackgroundImage(value);
        return true;
    }
    // The panel has no base attribute handler, so any name other than bkimage reports false.
    return false;
}

QList<CDeviceKeyButtonUI*> CSelectPanelUI::KeyButtons() const {
    // findChildren searches recursively, so keys inside nested containers are included.
    return findChildren<CDeviceKeyButtonUI*>();
}

QList<CDeviceKeyButtonUI*> CSelectPanelUI::SelectedKeyButtons() const {
    QList<CDeviceKeyButtonUI*> selected;
    for (CDeviceKeyButtonUI* key : KeyButtons()) {
        if (key->IsSelected()) {
            selected << key;
        }
    }
    return selected;
}

void CSelectPanelUI::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first. The event is accepted only for an enabled left press, which
    // then arms the drag.
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_armed = true;
        m_start = event->position().toPoint();
        m_current = m_start;
        event->accept();
    }
}

void CSelectPanelUI::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    // A move event at the press position is no drag: a plain click must leave
    // the selection alone.
    if (m_armed && pos != m_start) {
        m_dragging = true;
    }
    if (!m_dragging) {
        return;
    }
    event->accept();
    m_current = pos;
    // The corners are normalized so a drag up and to the left still gives a positive size.
    // Example: start (50,40), pointer (20,10) gives QRect(20,10,30,30).
    const int left = std::min(m_start.x(), m_current.x());
    const int right = std::max(m_start.x(), m_current.x());
    const int top = std::min(m_start.y(), m_current.y());
    const int bottom = std::max(m_start.y(), m_current.y());
    m_selection = QRect(left, top, right - left, bottom - top);
    update();
}

void CSelectPanelUI::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Any left release disarms the panel, whether or not a drag happened.
    m_armed = false;
    if (!m_dragging) {
        return;
    }
    event->accept();
    m_dragging = false;
    m_start = m_current;
    // The selection is applied before the notification, so receivers can read the new states
    // through SelectedKeyButtons.
    ApplySelection();
    update();
    SendNotify(QStringLiteral("click_select_end"));
}

void CSelectPanelUI::ApplySelection() {
    for (CDeviceKeyButtonUI* key : KeyButtons()) {
        // Keys may be nested, so their rectangles are mapped into panel coordinates. Every key is
        // set, so keys outside the band become unselected. An empty band intersects nothing, so it
        // clears all keys.
        const QRect keyRect(key->mapTo(this, QPoint(0, 0)), key->size());
        key->SetSelected(keyRect.intersects(m_selection));
    }
}

void CSelectPanelUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // An empty image name draws nothing; a name that fails to draw gets the placeholder.
    if (!m_backgroundImage.isEmpty() && !DrawImageString(painter, rect(), m_backgroundImage)) {
        PaintMissingPicture(painter, rect());
    }
    if (m_dragging && !m_selection.isEmpty()) {
        // The rubber band, so the user sees what the drag will take.
        const QColor accent = theme::Accent();
        painter.setPen(QPen(WithAlpha(accent, 220), 1));
        painter.setBrush(WithAlpha(accent, 40));
        // The half-pixel inset keeps the 1 px outline inside the selection's pixels.
        painter.drawRect(QRectF(m_selection).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace holta::controls
