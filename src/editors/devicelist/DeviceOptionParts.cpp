/*
 * Two hand-drawn checkable buttons for a device list entry. CDeviceSelectOption paints its icon
 * tile from the image path it holds, reading the device kind back through GlyphForImage, and adds
 * the sync badge when asked. CSynchroToggle paints a sliding switch. Both take a fixed size from
 * their size hints and take no keyboard focus.
 */
#include "editors/devicelist/DeviceOptionParts.h"

#include "controls/PaintHelpers.h"
#include "editors/devicelist/DeviceGlyphs.h"

#include <QPainter>

namespace holta::editors {

namespace theme = controls::theme;

CDeviceSelectOption::CDeviceSelectOption(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

void CDeviceSelectOption::SetImage(const QString& path) {
    m_image = path;
    update();
}

void CDeviceSelectOption::SetSynchronisedLook(bool on) {
    m_synchronisedLook = on;
    update();
}

QSize CDeviceSelectOption::sizeHint() const {
    return {38, 38};
}

void CDeviceSelectOption::nextCheckState() {
    // Overriding the toggle step makes a click only ever check the option; unchecking comes only
    // from setChecked.
    setChecked(true);
}

void CDeviceSelectOption::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    p.setPen(Qt::NoPen);
    // When checked, the tile uses a blend of the surface and accent colours. A disabled option
    // draws its glyph in the muted colour whatever its state.
    p.setBrush(on ? controls::Mix(theme::Surface(), theme::Accent(), 0.18) : theme::Surface());
    p.drawRoundedRect(box, 8, 8);
    const QColor ink = !isEnabled() ? theme::MutedText() : (on ? theme::Accent() : QColor(0xC9, 0xD1, 0xD9));
    PaintDeviceGlyph(p, box, GlyphForImage(m_image), ink);
    if (m_synchronisedLook) {
        // The badge uses the full widget rectangle, not the inset box, so it sits in the very
        // corner.
        PaintSyncBadge(p, QRectF(rect()), theme::Accent());
    }
}

CSynchroToggle::CSynchroToggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

QSize CSynchroToggle::sizeHint() const {
    return {30, 16};
}

void CSynchroToggle::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    p.setPen(on ? Qt::NoPen : QPen(theme::Border(), 1));
    p.setBrush(on ? theme::Accent() : theme::Deep());
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob's diameter is the track height less 4. The 30-by-16 switch has a 14-pixel track and
    // a 10-pixel knob, placed 2 pixels in from the left when off and from the right when on.
    const qreal d = track.height() - 4;
    const qreal x = on ? track.right() - 2 - d : track.left() + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Qt::white) : theme::MutedText());
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

} // namespace holta::editors
