/*
 * Builds an image of a profile panel, optionally with its combo's drop-down list pasted in. The
 * list is shown for real, grabbed, hidden again, and then painted over a plain grab of the panel
 * on one canvas.
 */
#include "editors/profile/ProfilePanelScreenshot.h"

#include "controls/PaintHelpers.h"
#include "editors/profile/CDeviceProfileUI.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>

#include <algorithm>

namespace holta::editors {

QImage GrabProfilePanel(CDeviceProfileUI& panel, bool openCombo) {
    const QImage closed = panel.grab().toImage();
    auto* combo = panel.findChild<QComboBox*>(QStringLiteral("device_profile_combo"));
    // Without a visible combo named "device_profile_combo" there is no list to add, so the plain
    // grab is returned.
    if (!openCombo || combo == nullptr || !combo->isVisible()) {
        return closed;
    }
    combo->showPopup();
    QApplication::processEvents();
    QWidget* popup = combo->view()->window();
    // A small screen (offscreen rendering) squeezes the drop-down; give it
    // the height its rows need.
    constexpr int kPopupFrame = 8;
    // For example, 5 rows of 24 px give 5 × 24 + 8 = 128 px; a popup that is already taller keeps
    // its height.
    const int wanted = combo->count() * combo->view()->sizeHintForRow(0) + kPopupFrame;
    popup->resize(popup->width(), std::max(popup->height(), wanted));
    QApplication::processEvents();
    const QImage list = popup->grab().toImage();
    // The popup's position in panel coordinates; it is negative when the list opens above the
    // panel.
    const QPoint offset = popup->mapToGlobal(QPoint(0, 0)) - panel.mapToGlobal(QPoint(0, 0));
    combo->hidePopup();

    // The canvas covers both images, so a list reaching past the panel's edges is not cut off.
    const QRect area = QRect(QPoint(0, 0), closed.size()).united(QRect(offset, list.size()));
    QImage image(area.size() * closed.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(closed.devicePixelRatio());
    image.fill(controls::theme::Window());
    QPainter painter(&image);
    painter.drawImage(-area.topLeft(), closed);
    painter.drawImage(offset - area.topLeft(), list);
    painter.end();
    return image;
}

} // namespace holta::editors
