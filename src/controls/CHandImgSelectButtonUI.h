#pragma once

#include "controls/ImageButton.h"
#include "controls/NotifyingControl.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace holta::controls {

// Shows a window of a picture that may be larger than the control; dragging
// moves the window over the picture (dragging left shows more of the right
// side). It never sends "click"; it sends "msenter" and "msleave".
class CHandImgSelectButtonUI final : public ImageButton, public NotifyingControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CHandImgSelectButtonUI)
    Q_PROPERTY(QString handimage READ HandImage WRITE SetHandImage)
    // The layout attribute "cursor" (a QWidget property already): "arrow",
    // "ibeam", "hand", …
    Q_PROPERTY(QString cursorname READ CursorName WRITE SetCursorName)

public:
    explicit CHandImgSelectButtonUI(QWidget* parent = nullptr);

    QString HandImage() const { return m_file; }
    // Loads the picture and puts the window at its top-left corner.
    void SetHandImage(const QString& file);
    QString CursorName() const { return m_cursorName; }
    // Unknown names are ignored.
    void SetCursorName(const QString& name);

    QSize PictureSize() const { return m_pictureSize; }
    // The part of the picture shown; right and bottom exclusive.
    QRect ViewWindow() const { return m_view; }
    QString DrawString() const { return m_drawString; }

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void PaintOverStatus(QPainter& painter) override;

private:
    void Press(const QPoint& pos);
    void MoveWindow(int dx, int dy);
    void UpdateDrawString(bool withSource);
    bool Fits() const;

    QString m_file;
    QString m_cursorName;
    QString m_drawString;
    QSize m_pictureSize;
    QRect m_view;
    bool m_armed = false;
    bool m_captured = false;
    QPoint m_lastPos;
};

} // namespace holta::controls
