/*
 * Two fixed-size painted widgets for the power panel: a line picture with optional text beside it,
 * and a battery bar. The picture widget keeps the layout attribute and the drawing that
 * PowerPictureFor maps it to. Each setter stores its state and schedules a repaint, and a text
 * change also re-runs sizing so the widget grows with its text. The bar is a QProgressBar with a
 * range of 0–100 whose value counts the used-up part, so paintEvent fills maximum minus value.
 */
#include "editors/devicelist/PowerParts.h"

#include "controls/PaintHelpers.h"

#include <QPainter>
#include <algorithm>

namespace holta::editors {

namespace theme = controls::theme;

CPowerPictureUI::CPowerPictureUI(QWidget* parent) : QWidget(parent), m_colour(theme::Text()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CPowerPictureUI::SetPicture(const QString& attribute) {
    m_attribute = attribute;
    m_drawing = PowerPictureFor(attribute);
    update();
}

void CPowerPictureUI::SetDrawing(PowerPicture picture) {
    m_drawing = picture;
    update();
}

void CPowerPictureUI::SetText(const QString& text) {
    m_text = text;
    updateGeometry();
    // Resizes the widget to the new hint at once, so it grows or shrinks with the text.
    adjustSize();
    update();
}

void CPowerPictureUI::SetColour(const QColor& colour) {
    m_colour = colour;
    update();
}

QSize CPowerPictureUI::sizeHint() const {
    // Width is the 22-pixel picture square plus a 6-pixel gap and the text advance; text 30 pixels
    // wide gives a 58×22 hint, and empty text gives 22×22.
    const int textWidth = m_text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_text) + 6;
    return {22 + textWidth, 22};
}

void CPowerPictureUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    // An 18-pixel square inset by 2 inside the 22-pixel hint; the text starts 6 pixels to its
    // right, at x 26.
    const QRectF box(2, 2, 18, 18);
    // Pictures of a resting state stay quiet; charging and phones use the picture's colour.
    const bool nothing = m_drawing == PowerPicture::PhoneNone || m_drawing == PowerPicture::OnBattery;
    PaintPowerPicture(p, box, m_drawing, nothing ? theme::MutedText() : m_colour);
    if (!m_text.isEmpty()) {
        // The text stays in the normal colour for OnBattery too; only PhoneNone mutes it.
        p.setPen(m_drawing == PowerPicture::PhoneNone ? theme::MutedText() : theme::Text());
        p.drawText(QRectF(box.right() + 6, 0, width() - box.right() - 6, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
}

CBatteryBarUI::CBatteryBarUI(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setTextVisible(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CBatteryBarUI::sizeHint() const {
    return {40, 20};
}

void CBatteryBarUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insets 1 pixel at the sides and 3 at top and bottom; at the 40×20 hint the outline is 38×14,
    // with a 34-wide body, a 1-pixel gap and the 3-pixel cap.
    const QRectF r = QRectF(rect()).adjusted(1, 3, -1, -3);
    const qreal capW = 3;
    const QRectF body(r.left(), r.top(), r.width() - capW - 1, r.height());
    p.setPen(QPen(theme::Border(), 1.4));
    p.setBrush(theme::Deep());
    p.drawRoundedRect(body, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::Border());
    p.drawRoundedRect(QRectF(body.right() + 1, body.center().y() - 3, capW, 6), 1, 1);

    // max(1, …) keeps the division defined if the range collapses to a single value.
    const int span = std::max(1, maximum() - minimum());
    // The level is the unused share: a value of 85 in a range of 0–100 gives 0.15, which falls in
    // the second band below.
    const qreal level = std::clamp(static_cast<qreal>(maximum() - value()) / span, 0.0, 1.0);
    // A nearly empty battery is drawn in warning colours.
    QColor fill = theme::Accent();
    if (level <= 0.1) {
        fill = QColor(0xF8, 0x51, 0x49);
    } else if (level <= 0.2) {
        fill = QColor(0xF0, 0xB4, 0x29);
    }
    const QRectF inside = body.adjusted(2.5, 2.5, -2.5, -2.5);
    // A level of zero draws no fill; any other level is drawn at least 2 pixels wide so a small
    // charge stays visible.
    if (level > 0) {
        p.setBrush(fill);
        p.drawRoundedRect(
            QRectF(inside.left(), inside.top(), std::max(2.0, inside.width() * level), inside.height()), 1.5,
            1.5);
    }
}

} // namespace holta::editors
