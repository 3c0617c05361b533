#pragma once

#include "controls/AttributeTarget.h"
#include "controls/NotifyingControl.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace holta::controls {

class CDeviceKeyButtonUI;

// The device picture: holds the key buttons and selects keys by dragging a
// rectangle over them. When a drag ends every key button inside the panel is
// set anew (selected := touches the rectangle) and "click_select_end" is sent;
// a click without a move selects nothing and sends nothing.
class CSelectPanelUI final : public QWidget, public NotifyingControl, public AttributeTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSelectPanelUI)
    Q_PROPERTY(QString bkimage READ BackgroundImage WRITE SetBackgroundImage)

public:
    explicit CSelectPanelUI(QWidget* parent = nullptr);

    QString BackgroundImage() const { return m_backgroundImage; }
    void SetBackgroundImage(const QString& image);

    // The key buttons anywhere below the panel, in child order.
    QList<CDeviceKeyButtonUI*> KeyButtons() const;
    QList<CDeviceKeyButtonUI*> SelectedKeyButtons() const;

    bool IsDragging() const { return m_dragging; }
    // Left/top inclusive, right/bottom exclusive: a drag along a line is empty.
    QRect SelectionRect() const { return m_selection; }

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplySelection();

    QString m_backgroundImage;
    bool m_armed = false;
    bool m_dragging = false;
    QPoint m_start;
    QPoint m_current;
    QRect m_selection;
};

} // namespace holta::controls
