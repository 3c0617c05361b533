/*
 * Shows a window onto a skin picture that may be larger than the control, and lets the user drag
 * that window with the left button. The control never emits clicked(), because it replaces the
 * button's own press and release handling. SetHandImage records the picture size and puts a
 * control-sized window at the picture's top-left corner. resizeEvent keeps the window's corner and
 * pulls it back inside the picture, and each mouse move shifts it through MoveWindow and Shift.
 * m_drawString is what PaintOverStatus hands to DrawImageString: the bare file name while the
 * whole picture shows from the origin, otherwise the file plus the window built by
 * FormatImageString.
 */
#include "controls/CHandImgSelectButtonUI.h"

#include "controls/SkinImage.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace holta::controls {

namespace {

// Pairs a lower-case layout name with a Qt cursor shape; SetCursorName compares the cleaned name
// against name exactly.
struct NamedCursor {
    const char* name;
    Qt::CursorShape shape;
};

// The layout names of the system cursors and their nearest Qt shapes.
constexpr std::array kCursors{
    NamedCursor{"arrow", Qt::ArrowCursor},        NamedCursor{"ibeam", Qt::IBeamCursor},
    NamedCursor{"wait", Qt::WaitCursor},          NamedCursor{"cross", Qt::CrossCursor},
    NamedCursor{"uparrow", Qt::UpArrowCursor},    NamedCursor{"size", Qt::SizeAllCursor},
    NamedCursor{"icon", Qt::ArrowCursor},         NamedCursor{"sizenwse", Qt::SizeFDiagCursor},
    NamedCursor{"sizenesw", Qt::SizeBDiagCursor}, NamedCursor{"sizewe", Qt::SizeHorCursor},
    NamedCursor{"sizens", Qt::SizeVerCursor},     NamedCursor{"sizeall", Qt::SizeAllCursor},
    NamedCursor{"no", Qt::ForbiddenCursor},       NamedCursor{"hand", Qt::PointingHandCursor},
};

// One axis of the window: dragging back (negative delta) shows more of the
// far side, dragging forward shows more of the near side; the window never
// leaves the picture.
std::pair<int, int> Shift(int nearEdge, int farEdge, int delta, int extent) {
    // Example on a 300-wide picture with the window at 0..100: delta -30 gives step min(30, 200) =
    // 30, so 30..130; then delta +50 gives step -min(50, 30) = -30, so 0..100 again. A window
    // already at the far edge, or at 0, does not move in that direction.
    const int d = std::abs(delta);
    int step = 0;
    if (delta < 0 && farEdge < extent) {
        step = std::min(d, extent - farEdge);
    } else if (delta > 0 && nearEdge > 0) {
        step = -std::min(d, nearEdge);
    }
    return {nearEdge + step, farEdge + step};
}

} // namespace

// With no focus the control gets no keys, and the key handlers below ignore any that arrive so
// they go on to the parent.
CHandImgSelectButtonUI::CHandImgSelectButtonUI(QWidget* parent) : ImageButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

// A picture that failed to load has size 0x0, so it always fits.
bool CHandImgSelectButtonUI::Fits() const {
    return width() >= m_pictureSize.width() && height() >= m_pictureSize.height();
}

void CHandImgSelectButtonUI::UpdateDrawString(bool withSource) {
    // Without the window, DrawImageString gets only the file name and draws the whole picture into
    // the control.
    m_drawString = withSource ? FormatImageString(m_file, m_view) : m_file;
}

void CHandImgSelectButtonUI::SetHandImage(const QString& file) {
    m_file = file;
    const QPixmap picture = LoadSkinPixmap(file);
    // With a zero extent Shift never moves the window, so a missing picture cannot be dragged.
    m_pictureSize = picture.isNull() ? QSize(0, 0) : picture.size();
    // The window starts at the picture's top-left corner, the same size as the control.
    m_view = QRect(0, 0, width(), height());
    UpdateDrawString(!Fits());
    update();
}

void CHandImgSelectButtonUI::SetCursorName(const QString& name) {
    // Trimming and lower-casing let " Hand " match "hand". An unknown name leaves both the cursor
    // and m_cursorName unchanged.
    const QString key = name.trimmed().toLower();
    for (const NamedCursor& c : kCursors) {
        if (key == QLatin1String(c.name)) {
            m_cursorName = key;
            setCursor(c.shape);
            return;
        }
    }
}

// Names match in any case; "cursor" and "cursorname" both reach SetCursorName. Every other name
// goes to ImageButton, and its result is returned.
bool CHandImgSelectButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == QLatin1String("handimage")) {
        SetHandImage(value);
    } else if (key == QLatin1String("cursor") || key == QLatin1String("cursorname")) {
        SetCursorName(value);
    } else {
        return ImageButton::SetAttribute(name, value);
    }
    return true;
}

void CHandImgSelectButtonUI::Press(const QPoint& pos) {
    // Arming does not depend on being enabled or on where the press falls, so moves still drag the
    // window. Only an enabled press inside the control is captured and gets the down look.
    m_armed = true;
    m_lastPos = pos;
    if (isEnabled() && rect().contains(pos)) {
        m_captured = true;
        setDown(true);
        update();
    }
}

// The button's own press/release handling is bypassed on purpose: this
// control must never emit clicked().
void CHandImgSelectButtonUI::mousePressEvent(QMouseEvent* event) {
    // Every button's press is accepted, so none of them reaches the parent.
    if (event->button() == Qt::LeftButton) {
        Press(event->position().toPoint());
    }
    event->accept();
}

// A double click counts as another press, so dragging goes on without a gap.
void CHandImgSelectButtonUI::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Press(event->position().toPoint());
    }
    event->accept();
}

void CHandImgSelectButtonUI::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Releasing always ends the drag; the down look is cleared only if this press set it.
        m_armed = false;
        if (m_captured) {
            m_captured = false;
            setDown(false);
            update();
        }
    }
    event->accept();
}

void CHandImgSelectButtonUI::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_armed) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    // The delta is taken from the previous move, not from the press. A 10 px move to the left
    // gives dx = -10, which shows 10 more pixels of the picture's right side.
    MoveWindow(pos.x() - m_lastPos.x(), pos.y() - m_lastPos.y());
    m_lastPos = pos;
    // After any drag move the draw string carries the window, even if Shift left it where it was.
    UpdateDrawString(true);
    if (m_captured) {
        // As with a normal button, the down look follows whether the pointer is still over the
        // control.
        setDown(rect().contains(pos));
    }
    update();
}

void CHandImgSelectButtonUI::MoveWindow(int dx, int dy) {
    // Right and bottom are exclusive (left + width), so Shift can compare them directly with the
    // picture's extent.
    const auto [left, right] =
        Shift(m_view.left(), m_view.left() + m_view.width(), dx, m_pictureSize.width());
    const auto [top, bottom] =
        Shift(m_view.top(), m_view.top() + m_view.height(), dy, m_pictureSize.height());
    m_view = QRect(left, top, right - left, bottom - top);
}

void CHandImgSelectButtonUI::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}
void CHandImgSelectButtonUI::keyReleaseEvent(QKeyEvent* event) {
    event->ignore();
}

void CHandImgSelectButtonUI::enterEvent(QEnterEvent* event) {
    if (isEnabled()) {
        SetHot(true);
        SendNotify(QStringLiteral("msenter"));
    }
    ImageButton::enterEvent(event);
}

void CHandImgSelectButtonUI::leaveEvent(QEvent* event) {
    if (isEnabled()) {
        SetHot(false);
        SendNotify(QStringLiteral("msleave"));
    }
    ImageButton::leaveEvent(event);
}

void CHandImgSelectButtonUI::resizeEvent(QResizeEvent* event) {
    ImageButton::resizeEvent(event);
    // Layouts size the control after the picture is set: keep the window's
    // corner, give it the new size, and pull it back inside the picture.
    const int w = width();
    const int h = height();
    int left = m_view.left();
    int top = m_view.top();
    // Example: picture 300 wide, control 100, left 250 gives min(250, 200) = 200. A control 400
    // wide gives 300 - 400 < 0, so left becomes 0.
    left = std::max(0, std::min(left, m_pictureSize.width() - w));
    top = std::max(0, std::min(top, m_pictureSize.height() - h));
    m_view = QRect(left, top, w, h);
    // The window is left out of the draw string only when the whole picture shows from the origin.
    UpdateDrawString(!(Fits() && left == 0 && top == 0));
}

void CHandImgSelectButtonUI::PaintOverStatus(QPainter& painter) {
    // With no file set, nothing is laid over the status image.
    if (m_file.isEmpty()) {
        return;
    }
    // If the image cannot be drawn, a placeholder inset by 2 px is painted instead.
    if (!DrawImageString(painter, rect(), m_drawString)) {
        PaintMissingPicture(painter, QRectF(rect()).adjusted(2, 2, -2, -2));
    }
}

} // namespace holta::controls
