#pragma once

#include <QColor>
#include <QWidget>

namespace holta::editors {

// The lighting editor's colour palette: hues from left to right, full
// colour at the top fading to white at the bottom. A click or a drag picks a
// colour; ColorChanged is sent once, when the button is released, so that a
// drag sends one change to the device. SetColor only shows a colour.
class LightPaletteStrip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LightPaletteStrip)

public:
    explicit LightPaletteStrip(QWidget* parent = nullptr);

    // 0xFFRRGGBB.
    [[nodiscard]] QRgb Color() const { return m_color; }
    void SetColor(QRgb color);
    // The colour the palette gives at a point of its area.
    [[nodiscard]] QRgb ColorAt(const QPoint& position) const;

    [[nodiscard]] QSize sizeHint() const override { return {300, 72}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {120, 48}; }

signals:
    void ColorChanged(QRgb color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QRectF Field() const;
    [[nodiscard]] QPointF MarkerPosition() const;
    void Pick(const QPoint& position);

    QRgb m_color = 0xFFFF0000u;
    bool m_dragging = false;
};

} // namespace holta::editors
