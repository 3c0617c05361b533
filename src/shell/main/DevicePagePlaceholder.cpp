/*
 * Stands in for a device page: paints an inset card with a gradient accent bar, the device name as
 * a title, the connection text in the accent colour and a word-wrapped note. The constructor,
 * SetTexts and SetConnection only store texts; the setters also schedule a repaint. SetPicture
 * puts a widget into a vertical layout whose top margin reserves room for the painted heading. The
 * object name is built from the record's kindName at construction.
 */
#include "shell/main/DevicePagePlaceholder.h"

#include "devicelink/manager/DevicePageRecord.h"

#include <QPainter>
#include <QVBoxLayout>

namespace holta::shell {

DevicePagePlaceholder::DevicePagePlaceholder(link::DevicePageRecord* record, QString name, QString note,
                                             QWidget* parent)
    : QWidget(parent), m_record(record), m_name(std::move(name)), m_note(std::move(note)) {
    // The record is dereferenced here, so it must be non-null when the placeholder is made.
    setObjectName(QStringLiteral("device_page_") + QString::fromUtf8(record->kindName.c_str()));
}

void DevicePagePlaceholder::SetPicture(QWidget* picture) {
    // The heading is painted in the top 150 pixels of the card.
    auto* layout = new QVBoxLayout(this);
    // 44 px is the 28 px card inset plus 16; the 150 px top keeps the picture below the connection
    // line, which ends 140 px from the top.
    layout->setContentsMargins(44, 150, 44, 44);
    layout->addWidget(picture);
}

void DevicePagePlaceholder::SetTexts(QString name, QString note) {
    m_name = std::move(name);
    m_note = std::move(note);
    update();
}

void DevicePagePlaceholder::SetConnection(QString text) {
    m_connection = std::move(text);
    update();
}

void DevicePagePlaceholder::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card sits 28 px inside every edge of the widget.
    const QRectF card = QRectF(rect()).adjusted(28, 28, -28, -28);
    p.setPen(QPen(QColor(0x2A, 0x32, 0x3D), 1));
    p.setBrush(QColor(0x161B22));
    p.drawRoundedRect(card, 14, 14);

    // Accent bar and a soft light strip, the family's look.
    QLinearGradient strip(card.topLeft(), card.topRight());
    strip.setColorAt(0.0, QColor(0x00, 0xB2, 0xFF));
    strip.setColorAt(0.5, QColor(0x5B, 0x7C, 0xFF));
    strip.setColorAt(1.0, QColor(0xA8, 0x55, 0xF7));
    p.setPen(Qt::NoPen);
    p.setBrush(strip);
    // A 56 by 5 px bar, 28 px inside the card; a radius of 2.5 (half the height) rounds its ends
    // fully.
    p.drawRoundedRect(QRectF(card.left() + 28, card.top() + 28, 56, 5), 2.5, 2.5);

    QFont title = font();
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xE6, 0xED, 0xF3));
    // The 26 px bold title uses a 40 px row at card top + 44, with 28 px kept free on each side.
    p.drawText(QRectF(card.left() + 28, card.top() + 44, card.width() - 56, 40), Qt::AlignLeft | Qt::AlignVCenter,
               m_name);

    QFont body = font();
    body.setPixelSize(14);
    p.setFont(body);
    p.setPen(QColor(0x00, 0xB2, 0xFF));
    p.drawText(QRectF(card.left() + 28, card.top() + 88, card.width() - 56, 24), Qt::AlignLeft | Qt::AlignVCenter,
               m_connection);
    p.setPen(QColor(0x8B, 0x94, 0x9E));
    // The note runs from card top + 124 to 26 px above the card's bottom (124 + height - 150),
    // wrapped at word breaks.
    p.drawText(QRectF(card.left() + 28, card.top() + 124, card.width() - 56, card.height() - 150),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_note);
}

} // namespace holta::shell
