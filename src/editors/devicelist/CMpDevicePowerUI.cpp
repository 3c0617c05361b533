/*
 * Shows a device's power state in a row of child widgets held by an inner `device_power_Layout`
 * widget, with a rounded card painted behind that widget. ShowStatus reads the status bytes and
 * updates the bar, the percentage, the wireless logo and the charging picture; for the mouse pad
 * kind it also updates the phone picture and its language key. The phone text is kept as a key and
 * translated through the lookup whenever the key or the lookup changes, so SetTextLookup may come
 * before or after the first status.
 */
#include "editors/devicelist/CMpDevicePowerUI.h"

#include "controls/PaintHelpers.h"
#include "editors/devicelist/PowerParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <array>

namespace holta::editors {

namespace theme = controls::theme;

namespace {
// Kinds 2 and 3 are the ones IconsForKind maps to the mouse and the mouse pad icons.
constexpr int kMousePageKind = 2;
constexpr int kMousePadKind = 3;

struct PhoneType {
    const char* key;
    const char* picture;
};

// Maps the phone code byte to its language key and picture attribute. Codes 1 to 3 name a phone; 0
// or any other value gives the no-device pair.
PhoneType PhoneFor(std::uint8_t code) {
    switch (code) {
    case 1:
        return {"Phone_type_iphone", "file='power/Phone_type_iphone.png'"};
    case 2:
        return {"Phone_type_samsung", "file='power/Phone_type_samsung.png'"};
    case 3:
        return {"Phone_type_other", "file='power/Phone_type_other.png'"};
    default:
        return {"Phone_type_no_device", "file='power/Phone_type_no_device.png'"};
    }
}
} // namespace

CMpDevicePowerUI::CMpDevicePowerUI(QWidget* parent)
    : QWidget(parent), m_layout(new QWidget(this)), m_wirelessLogo(new CPowerPictureUI(m_layout)),
      m_progress(new CBatteryBarUI(m_layout)), m_value(new QLabel(m_layout)),
      m_status(new CPowerPictureUI(m_layout)), m_phone(new CPowerPictureUI(m_layout)) {
    m_layout->setObjectName(QStringLiteral("device_power_Layout"));
    m_wirelessLogo->setObjectName(QStringLiteral("device_wuxian_logo"));
    m_progress->setObjectName(QStringLiteral("device_Power_progress"));
    m_value->setObjectName(QStringLiteral("device_power_value"));
    m_status->setObjectName(QStringLiteral("device_power_status"));
    m_phone->setObjectName(QStringLiteral("device_phone_type"));

    m_wirelessLogo->SetDrawing(PowerPicture::WirelessLogo);
    m_wirelessLogo->SetColour(theme::Accent());
    m_wirelessLogo->setToolTip(QStringLiteral("Wireless"));
    m_wirelessLogo->hide();
    m_status->SetColour(theme::Accent());
    m_phone->hide();
    m_value->setTextFormat(Qt::PlainText);
    // Reserves room for the widest text, "100%", so the row does not shift as the level changes.
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2);
    m_value->setStyleSheet(QStringLiteral("color: #e8eaed; background: transparent;"));

    auto* row = new QHBoxLayout(m_layout);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    row->addWidget(m_wirelessLogo);
    row->addWidget(m_progress);
    row->addWidget(m_value);
    row->addWidget(m_status);
    row->addSpacing(6);
    row->addWidget(m_phone);
    row->addStretch();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_layout);
}

void CMpDevicePowerUI::SetKindAndPowerFlag(int kind, bool powerFlag) {
    m_kind = kind;
    m_powerFlag = powerFlag;
    // Only a mouse pad can carry a phone.
    m_phone->setVisible(kind == kMousePadKind && !m_phoneKey.isEmpty());
}

void CMpDevicePowerUI::Show(bool on) {
    // Hiding the inner widget also makes paintEvent skip the card.
    m_layout->setVisible(on);
}

void CMpDevicePowerUI::paintEvent(QPaintEvent* /*event*/) {
    if (!m_layout->isVisible()) {
        return;
    }
    // The same card as the device list entries.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2A, 0x32, 0x3D), 1));
    p.setBrush(QColor(0x18, 0x1D, 0x24));
    // The half-pixel inset keeps the one-pixel border inside the inner widget's rectangle and on
    // pixel centres.
    p.drawRoundedRect(QRectF(m_layout->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void CMpDevicePowerUI::SetTextLookup(TextLookup lookup) {
    m_lookup = std::move(lookup);
    // Re-applies the current key at once, so a language change shows without waiting for a new
    // status.
    ApplyPhoneText();
}

void CMpDevicePowerUI::ApplyPhoneText() {
    QString text = m_phoneKey;
    // Falls back to the key itself when there is no lookup or the lookup returns empty text; an
    // empty key leaves the text empty.
    if (m_lookup && !m_phoneKey.isEmpty()) {
        const QString translated = m_lookup(m_phoneKey);
        if (!translated.isEmpty()) {
            text = translated;
        }
    }
    m_phone->SetText(text);
}

void CMpDevicePowerUI::ShowStatus(std::span<const std::uint8_t> bytes) {
    // A layout may leave controls out; the panel then shows nothing.
    const QString names[] = {QStringLiteral("device_power_value"), QStringLiteral("device_wuxian_logo"),
                             QStringLiteral("device_Power_progress"), QStringLiteral("device_power_status"),
                             QStringLiteral("device_phone_type")};
    for (const QString& name : names) {
        if (findChild<QWidget*>(name) == nullptr) {
            return;
        }
    }
    // Because the array is zero-filled, an empty span reads as level 0 and state 0 (plug picture,
    // bar shown). For a mouse pad it also reads as phone code 0, which means no device.
    std::array<std::uint8_t, kStatusBytes> status{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), status.size()), status.begin());

    // The bar refuses values outside its range and would keep a stale level,
    // so a level above 100 reads as full.
    const int level = std::min<int>(status[0], 100);
    // The bar gets 100 minus the level: level 80 sets 20, and a byte of 255 clamps to 100 and sets
    // 0.
    m_progress->setValue(100 - level);
    m_value->setText(QString::asprintf("%d%s", level, "%"));

    const bool wireless = status[3] != 0;
    // Only the mouse kind changes the wireless logo; for other kinds it stays hidden as the
    // constructor left it.
    if (m_kind == kMousePageKind) {
        m_wirelessLogo->setVisible(wireless);
    }

    switch (status[1]) {
    case 0:
        m_progress->show();
        m_status->SetPicture(QStringLiteral("file='power/powered.png'"));
        break;
    case 1:
        // When the wireless byte is set, the bar is hidden and the wireless charging picture is
        // shown; otherwise the bar stays visible.
        m_progress->setVisible(!wireless);
        m_status->SetPicture(wireless ? QStringLiteral("file='power/wuxian_powering.png'")
                                      : QStringLiteral("file='power/powering.png'"));
        break;
    case 2:
        m_progress->show();
        m_status->SetPicture(QStringLiteral("file='power/power.png'"));
        break;
    // Any other state leaves the bar and the picture as the last status set them.
    default:
        break;
    }

    // The phone picture is shown for every mouse pad status, even when the code means no device.
    if (m_kind == kMousePadKind) {
        const PhoneType phone = PhoneFor(status[5]);
        m_phoneKey = QString::fromLatin1(phone.key);
        m_phone->SetPicture(QString::fromLatin1(phone.picture));
        ApplyPhoneText();
        m_phone->show();
    }
}

} // namespace holta::editors
