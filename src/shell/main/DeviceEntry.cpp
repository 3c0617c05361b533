/*
 * Draws one checkable row of the device list: a rounded card, an icon box whose glyph comes from
 * EntryIcons, the device name in bold and a smaller connection line under it. EntryIcons maps
 * receiver kinds to the plain keyboard or mouse kind before the icon lookup, and uses the
 * unknown-device icons when the lookup finds none. The entry keeps the record pointer it was given
 * and reads it on every paint, so the record must still exist while the entry can be painted.
 * SetName and SetConnection only store text and schedule a repaint; check state and hover are read
 * fresh in each paintEvent.
 */
#include "shell/main/DeviceEntry.h"

#include "devicelink/manager/DevicePageRecord.h"
#include "editors/devicelist/DeviceGlyphs.h"

#include <QPainter>

namespace holta::shell {

namespace {
// Used for the checked border and for the glyph of a checked entry.
const QColor kAccent(0x00, 0xB2, 0xFF);
} // namespace

editors::DeviceKindIcons EntryIcons(const link::DevicePageRecord& record) {
    // A page reached through its receiver is still the wired device's page.
    int kind = record.kind;
    if (link::IsKeyboardKind(record.kind)) {
        kind = static_cast<int>(link::DeviceKind::Keyboard);
    } else if (link::IsMouseKind(record.kind)) {
        kind = static_cast<int>(link::DeviceKind::Mouse);
    }
    // value_or gives the unknown-device icons when no icon set exists for this kind and subKind
    // pair.
    return editors::IconsForKind(kind, record.subKind).value_or(editors::UnknownDeviceIcons());
}

DeviceEntry::DeviceEntry(link::DevicePageRecord* record, QString name, QWidget* parent)
    : QPushButton(parent), m_record(record), m_name(std::move(name)) {
    setCheckable(true);
    // Qt does not uncheck sibling entries when this one is checked; the check state stays whatever
    // is set on it.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Fixed 60 px rows: the 36 px icon box is centred, and the two 20 px text rows start 8 px from
    // the top.
    setFixedHeight(60);
    setAccessibleName(m_name);
}

void DeviceEntry::SetName(QString name) {
    m_name = std::move(name);
    setAccessibleName(m_name);
    update();
}

void DeviceEntry::SetConnection(QString text) {
    m_connection = std::move(text);
    update();
}

void DeviceEntry::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px border on pixel centres and inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = isChecked();
    const bool hot = underMouse();
    p.setPen(on ? QPen(kAccent, 1.2) : QPen(QColor(0x2A, 0x32, 0x3D), 1));
    // Checked wins over hover; hover only lightens an unchecked entry.
    p.setBrush(on ? QColor(0x12, 0x25, 0x33) : (hot ? QColor(0x1D, 0x23, 0x2B) : QColor(0x181D24)));
    p.drawRoundedRect(area, 8, 8);

    // With a 60 px row the centre is near 30, so the box spans roughly 12 to 48 px, 10 px from the
    // left edge.
    const QRectF iconBox(area.left() + 10, area.center().y() - 18, 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x29, 0x33));
    p.drawRoundedRect(iconBox, 8, 8);
    editors::PaintDeviceGlyph(p, iconBox, EntryIcons(*m_record).glyph, on ? kAccent : QColor(0xC9, 0xD1, 0xD9));

    QFont nameFont = font();
    nameFont.setPixelSize(14);
    nameFont.setBold(true);
    p.setFont(nameFont);
    p.setPen(QColor(0xE6, 0xED, 0xF3));
    // Starts 10 px right of the icon box; the width leaves that gap plus an 8 px right margin.
    const QRectF textBox(iconBox.right() + 10, area.top() + 8, area.right() - iconBox.right() - 18, 20);
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_name, Qt::ElideRight, int(textBox.width())));
    QFont small = font();
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0x8B, 0x94, 0x9E));
    // The connection text uses the same box moved down one 20 px row, directly under the name.
    p.drawText(textBox.translated(0, 20), Qt::AlignLeft | Qt::AlignVCenter, m_connection);
}

} // namespace holta::shell
