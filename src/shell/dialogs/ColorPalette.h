#pragma once

#include <QColor>
#include <QWidget>

namespace holta::shell {

// The palette of the colour dialog: a saturation/brightness field for the
// current hue above a hue strip. Dragging in either picks a colour and sends
// ColorChanged; SetColor only shows a colour.
class CColorPaletteUI final : public QWidget {
    Q_OBJECT

public:
    explicit CColorPaletteUI(QWidget* parent = nullptr);

    [[nodiscard]] QRgb Color() const { return m_color; }
    void SetColor(QRgb color);

    [[nodiscard]] QSize sizeHint() const override { return {320, 320}; }

signals:
    void ColorChanged(QRgb color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Field, Hue };

    [[nodiscard]] QRect FieldRect() const;
    [[nodiscard]] QRect HueRect() const;
    void PickAt(const QPoint& position);

    QRgb m_color = 0xFFFF0000u;
    float m_hue = 0.0f; // 0..1; kept apart so that greys keep their hue
    float m_saturation = 1.0f;
    float m_value = 1.0f;
    Drag m_drag = Drag::None;
};

} // namespace holta::shell
