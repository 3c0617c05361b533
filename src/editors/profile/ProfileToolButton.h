#pragma once

#include <QAbstractButton>

namespace holta::editors {

// A small square button of the profile panel with a painted glyph, so that
// the panel needs no images and reads at any scale.
class ProfileToolButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileToolButton)

public:
    enum class Glyph { Add, Copy, Rename, Reset, Delete, Import, Export, Spread };

    ProfileToolButton(Glyph glyph, QWidget* parent = nullptr);

    [[nodiscard]] Glyph GetGlyph() const { return m_glyph; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void PaintGlyph(class QPainter& painter, const QRectF& box) const;

    Glyph m_glyph;
    bool m_hovered = false;
};

} // namespace holta::editors
