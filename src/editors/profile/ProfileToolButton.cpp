/*
 * Paints a fixed-size square button: a rounded face whose fill and border follow the button state,
 * and a glyph chosen at construction drawn in a box inset from that face. Hover is tracked by the
 * enter and leave handlers and drives both the fill and the glyph colour. Each glyph is built from
 * fractions of the box, so it scales with the button.
 */
#include "editors/profile/ProfileToolButton.h"

#include "controls/PaintHelpers.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace holta::editors {

namespace theme = controls::theme;

ProfileToolButton::ProfileToolButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), m_glyph(glyph) {
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse click does not move focus to the button.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ProfileToolButton::sizeHint() const {
    return {26, 26};
}

// Hover is kept in its own flag because painting reads it for both the fill and the glyph ink;
// update() repaints on each change.
void ProfileToolButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ProfileToolButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ProfileToolButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // Fill precedence: disabled first, then pressed or checked, then hovered, else the plain
    // surface.
    QColor fill = theme::Surface();
    if (!isEnabled()) {
        fill = theme::Window();
    } else if (isDown() || isChecked()) {
        fill = theme::Deep();
    } else if (m_hovered) {
        fill = theme::Raised();
    }
    // The accent border marks keyboard focus and also the checked state.
    painter.setPen(QPen(hasFocus() || isChecked() ? theme::Accent() : theme::Border(), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 4, 4);

    // For the 26 px hint the face is 25 px wide, the inset 6.75 px, so the glyph box is 11.5 px
    // square.
    const qreal inset = face.width() * 0.27;
    PaintGlyph(painter, face.adjusted(inset, inset, -inset, -inset));
}

void ProfileToolButton::PaintGlyph(QPainter& painter, const QRectF& box) const {
    QColor ink = isEnabled() ? theme::Text() : theme::MutedText();
    // Ink precedence: muted when disabled, accent when hovered or checked, and red for a hovered
    // Delete, which the later test overrides.
    if (isEnabled() && (m_hovered || isChecked())) {
        ink = theme::Accent();
    }
    if (m_glyph == Glyph::Delete && isEnabled() && m_hovered) {
        ink = QColor(0xFF, 0x5A, 0x5A);
    }
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    const QPointF c = box.center();
    const qreal w = box.width();
    const qreal h = box.height();
    switch (m_glyph) {
    case Glyph::Add:
        painter.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.bottom()));
        painter.drawLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()));
        break;
    case Glyph::Copy: {
        const QRectF back(box.left() + w * 0.3, box.top(), w * 0.7, h * 0.7);
        const QRectF front(box.left(), box.top() + h * 0.3, w * 0.7, h * 0.7);
        painter.drawRoundedRect(back, 1.5, 1.5);
        // The front page is filled with the surface colour so that it hides the back page's edges
        // where they overlap.
        painter.setBrush(theme::Surface());
        painter.drawRoundedRect(front, 1.5, 1.5);
        break;
    }
    case Glyph::Rename: {
        // A pencil lying from bottom left to top right, over a base line.
        QPainterPath pencil;
        pencil.moveTo(box.left(), box.bottom() - h * 0.12);
        pencil.lineTo(box.left() + w * 0.18, box.bottom() - h * 0.34);
        pencil.lineTo(box.right() - w * 0.22, box.top());
        pencil.lineTo(box.right(), box.top() + h * 0.22);
        pencil.lineTo(box.left() + w * 0.34, box.bottom() - h * 0.12 - h * 0.06);
        pencil.closeSubpath();
        painter.drawPath(pencil);
        painter.drawLine(QPointF(box.left() + w * 0.45, box.bottom()), QPointF(box.right(), box.bottom()));
        break;
    }
    case Glyph::Reset: {
        // An almost closed circle with an arrow head at its open end.
        painter.drawArc(box, 100 * 16, 290 * 16);
        const QPointF tip(c.x() - w * 0.09, box.top());
        painter.drawLine(tip, tip + QPointF(w * 0.28, -h * 0.12));
        painter.drawLine(tip, tip + QPointF(w * 0.2, h * 0.24));
        break;
    }
    case Glyph::Delete: {
        const QRectF bin(box.left() + w * 0.15, box.top() + h * 0.25, w * 0.7, h * 0.75);
        painter.drawLine(QPointF(box.left(), box.top() + h * 0.15),
                         QPointF(box.right(), box.top() + h * 0.15));
        painter.drawLine(QPointF(c.x() - w * 0.15, box.top()), QPointF(c.x() + w * 0.15, box.top()));
        painter.drawRoundedRect(bin, 1.5, 1.5);
        painter.drawLine(QPointF(c.x(), bin.top() + h * 0.18), QPointF(c.x(), bin.bottom() - h * 0.15));
        break;
    }
    case Glyph::Import:
    case Glyph::Export: {
        // A tray with an arrow going into it (import) or out of it (export).
        painter.drawPolyline(
            QPolygonF({QPointF(box.left(), c.y() + h * 0.15), QPointF(box.left(), box.bottom()),
                       QPointF(box.right(), box.bottom()), QPointF(box.right(), c.y() + h * 0.15)}));
        const bool in = m_glyph == Glyph::Import;
        // Import runs the shaft from the top down into the tray; Export runs it from inside the
        // tray up to the top.
        const qreal from = in ? box.top() : box.bottom() - h * 0.3;
        const qreal to = in ? box.bottom() - h * 0.3 : box.top();
        painter.drawLine(QPointF(c.x(), from), QPointF(c.x(), to));
        // The head lines go back along the shaft: upward from the bottom end for Import, downward
        // from the top end for Export.
        const qreal head = in ? -h * 0.25 : h * 0.25;
        painter.drawLine(QPointF(c.x(), to), QPointF(c.x() - w * 0.25, to + head));
        painter.drawLine(QPointF(c.x(), to), QPointF(c.x() + w * 0.25, to + head));
        break;
    }
    case Glyph::Spread: {
        // A chevron pointing down while the menu is closed and up while it is open.
        const qreal dy = isChecked() ? -h * 0.18 : h * 0.18;
        painter.drawPolyline(QPolygonF(
            {QPointF(box.left(), c.y() - dy), QPointF(c.x(), c.y() + dy), QPointF(box.right(), c.y() - dy)}));
        break;
    }
    }
}

} // namespace holta::editors
