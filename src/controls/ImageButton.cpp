/*
 * A QAbstractButton painted in three layers: status image, then subclass overlay, then text.
 * CurrentLook checks in order Disabled, then Pushed (down or checked), then Hot, then Normal.
 * PaintStatusImage uses the image for that look when one is set, otherwise the normal image. If
 * DrawImageString fails, it paints a button face instead. Enter and leave track hot through
 * SetHot, which repaints only on a change.
 */
#include "controls/ImageButton.h"

#include "controls/SkinImage.h"

#include <QEnterEvent>
#include <QPainter>

namespace holta::controls {

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) {
    // Asks Qt for hover handling on this widget.
    setAttribute(Qt::WA_Hover);
}

void ImageButton::SetNormalImage(const QString& image) {
    m_normalImage = image;
    update();
}
void ImageButton::SetHotImage(const QString& image) {
    m_hotImage = image;
    update();
}
void ImageButton::SetPushedImage(const QString& image) {
    m_pushedImage = image;
    update();
}
void ImageButton::SetDisabledImage(const QString& image) {
    m_disabledImage = image;
    update();
}

bool ImageButton::SetAttribute(const QString& name, const QString& value) {
    // Names match in any case. An unknown name returns false, so the caller can try another
    // handler.
    const QString key = name.toLower();
    if (key == QLatin1String("normalimage")) {
        SetNormalImage(value);
    } else if (key == QLatin1String("hotimage")) {
        SetHotImage(value);
    } else if (key == QLatin1String("pushedimage")) {
        SetPushedImage(value);
    } else if (key == QLatin1String("disabledimage")) {
        SetDisabledImage(value);
    } else if (key == QLatin1String("text")) {
        setText(value);
    } else {
        return false;
    }
    return true;
}

QSize ImageButton::sizeHint() const {
    // Empty text is measured as "XX", so a blank button still has a size. Example: a 40x14 label
    // gives a 56x24 hint.
    const QSize label =
        fontMetrics().size(Qt::TextShowMnemonic, text().isEmpty() ? QStringLiteral("XX") : text());
    return {label.width() + 16, label.height() + 10};
}

ButtonLook ImageButton::CurrentLook() const {
    if (!isEnabled()) {
        return ButtonLook::Disabled;
    }
    // Checked counts as pushed, so a toggled button keeps its pressed look.
    if (isDown() || isChecked()) {
        return ButtonLook::Pushed;
    }
    return m_hot ? ButtonLook::Hot : ButtonLook::Normal;
}

void ImageButton::SetHot(bool hot) {
    if (m_hot != hot) {
        m_hot = hot;
        update();
    }
}

void ImageButton::enterEvent(QEnterEvent* event) {
    SetHot(true);
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
    SetHot(false);
    QAbstractButton::leaveEvent(event);
}

void ImageButton::PaintStatusImage(QPainter& painter) {
    const ButtonLook look = CurrentLook();
    // Example: a hot button with no hot image falls back to the normal image, not to the face.
    QString image = m_normalImage;
    if (look == ButtonLook::Hot && !m_hotImage.isEmpty()) {
        image = m_hotImage;
    } else if (look == ButtonLook::Pushed && !m_pushedImage.isEmpty()) {
        image = m_pushedImage;
    } else if (look == ButtonLook::Disabled && !m_disabledImage.isEmpty()) {
        image = m_disabledImage;
    }
    if (!DrawImageString(painter, rect(), image)) {
        PaintButtonFace(painter, rect(), look);
    }
}

void ImageButton::PaintOverStatus(QPainter& /*painter*/) {}

void ImageButton::PaintText(QPainter& painter) {
    if (text().isEmpty()) {
        return;
    }
    painter.setPen(isEnabled() ? theme::Text() : theme::MutedText());
    painter.setFont(font());
    // Text is elided to width - 4 to match the 2 px side inset of the drawing rectangle.
    painter.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextShowMnemonic,
                     fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
}

void ImageButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Order matters: each layer paints over the one before.
    PaintStatusImage(painter);
    PaintOverStatus(painter);
    PaintText(painter);
}

} // namespace holta::controls
