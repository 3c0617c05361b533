/*
 * A button that lays a hand image over its status image. While enabled, it marks itself hot and
 * sends "msenter" or "msleave" as the pointer enters or leaves, then passes the event on to
 * ImageButton. SetAttribute takes the hand image and the two delete images and forwards every
 * other name.
 */
#include "controls/CHandImgButtonUI.h"

#include "controls/SkinImage.h"

#include <QEnterEvent>
#include <QPainter>

namespace holta::controls {

CHandImgButtonUI::CHandImgButtonUI(QWidget* parent) : ImageButton(parent) {}

void CHandImgButtonUI::SetHandImage(const QString& image) {
    m_handImage = image;
    update();
}

bool CHandImgButtonUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == QLatin1String("handimage")) {
        SetHandImage(value);
    } else if (key == QLatin1String("deletenormalimage")) {
        SetDeleteNormalImage(value);
    } else if (key == QLatin1String("deletehotimage")) {
        SetDeleteHotImage(value);
    } else {
        return ImageButton::SetAttribute(name, value);
    }
    return true;
}

void CHandImgButtonUI::enterEvent(QEnterEvent* event) {
    if (isEnabled()) {
        // Hot is set before the notification and the base handler still runs, so a disabled button
        // neither changes state nor notifies.
        SetHot(true);
        SendNotify(QStringLiteral("msenter"));
    }
    ImageButton::enterEvent(event);
}

void CHandImgButtonUI::leaveEvent(QEvent* event) {
    if (isEnabled()) {
        SetHot(false);
        SendNotify(QStringLiteral("msleave"));
    }
    ImageButton::leaveEvent(event);
}

void CHandImgButtonUI::PaintOverStatus(QPainter& painter) {
    // An empty hand image draws nothing. A named one that fails to draw gets the missing-picture
    // placeholder, inset 3px.
    if (!m_handImage.isEmpty() && !DrawImageString(painter, rect(), m_handImage)) {
        PaintMissingPicture(painter, QRectF(rect()).adjusted(3, 3, -3, -3));
    }
}

} // namespace holta::controls
