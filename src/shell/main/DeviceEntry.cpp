#include "shell/main/DeviceEntry.h"

#include "devicelink/manager/DevicePageRecord.h"

#include <QPainter>
#include <QPainterPath>

namespace holta::shell {

namespace {
const QColor kAccent(0x00, 0xB2, 0xFF);

// A small line drawing of the device kind, in the entry's icon box.
void PaintKindGlyph(QPainter& p, const QRectF& box, std::uint16_t kind, const QColor& colour) {
    p.save();
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF r = box.adjusted(6, 6, -6, -6);
    if (link::IsKeyboardKind(kind)) {
        const QRectF body(r.left(), r.center().y() - r.height() * 0.3, r.width(), r.height() * 0.6);
        p.drawRoundedRect(body, 3, 3);
        for (int row = 0; row < 2; ++row) {
            const qreal y = body.top() + body.height() * (0.35 + 0.3 * row);
            p.drawLine(QPointF(body.left() + 4, y), QPointF(body.right() - 4, y));
        }
    } else if (link::IsMouseKind(kind)) {
        const QRectF body(r.center().x() - r.width() * 0.28, r.top(), r.width() * 0.56, r.height());
        p.drawRoundedRect(body, body.width() / 2, body.width() / 2);
        p.drawLine(QPointF(body.center().x(), body.top() + 3), QPointF(body.center().x(), body.top() + 9));
    } else if (kind == static_cast<std::uint16_t>(link::DeviceKind::Headset)) {
        QPainterPath band;
        band.moveTo(r.left() + 3, r.center().y() + 4);
        band.cubicTo(r.left() + 3, r.top() - 2, r.right() - 3, r.top() - 2, r.right() - 3, r.center().y() + 4);
        p.drawPath(band);
        p.drawRoundedRect(QRectF(r.left(), r.center().y(), 6, r.height() / 2), 2, 2);
        p.drawRoundedRect(QRectF(r.right() - 6, r.center().y(), 6, r.height() / 2), 2, 2);
    } else {
        p.drawRoundedRect(r.adjusted(0, r.height() * 0.25, 0, -r.height() * 0.25), 4, 4);
    }
    p.restore();
}
} // namespace

DeviceEntry::DeviceEntry(link::DevicePageRecord* record, QString name, QWidget* parent)
    : QPushButton(parent), m_record(record), m_name(std::move(name)) {
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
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
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = isChecked();
    const bool hot = underMouse();
    p.setPen(on ? QPen(kAccent, 1.2) : QPen(QColor(0x2A, 0x32, 0x3D), 1));
    p.setBrush(on ? QColor(0x12, 0x25, 0x33) : (hot ? QColor(0x1D, 0x23, 0x2B) : QColor(0x181D24)));
    p.drawRoundedRect(area, 8, 8);

    const QRectF iconBox(area.left() + 10, area.center().y() - 18, 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x29, 0x33));
    p.drawRoundedRect(iconBox, 8, 8);
    PaintKindGlyph(p, iconBox, m_record->kind, on ? kAccent : QColor(0xC9, 0xD1, 0xD9));

    QFont nameFont = font();
    nameFont.setPixelSize(14);
    nameFont.setBold(true);
    p.setFont(nameFont);
    p.setPen(QColor(0xE6, 0xED, 0xF3));
    const QRectF textBox(iconBox.right() + 10, area.top() + 8, area.right() - iconBox.right() - 18, 20);
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_name, Qt::ElideRight, int(textBox.width())));
    QFont small = font();
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0x8B, 0x94, 0x9E));
    p.drawText(textBox.translated(0, 20), Qt::AlignLeft | Qt::AlignVCenter, m_connection);
}

} // namespace holta::shell
