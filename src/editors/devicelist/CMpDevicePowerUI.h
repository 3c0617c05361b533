#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>

class QLabel;

namespace holta::editors {

class CBatteryBarUI;
class CPowerPictureUI;

// The power panel of a wireless device: battery level bar and percentage,
// wireless logo, charging picture and, for mouse pads, the phone lying on the pad.
class CMpDevicePowerUI final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMpDevicePowerUI)

public:
    static constexpr int kStatusBytes = 64;
    using TextLookup = std::function<QString(const QString& key)>;

    explicit CMpDevicePowerUI(QWidget* parent = nullptr);

    void SetKindAndPowerFlag(int kind, bool powerFlag);
    [[nodiscard]] int Kind() const { return m_kind; }
    [[nodiscard]] bool PowerFlag() const { return m_powerFlag; }
    // Shows or hides `device_power_Layout`.
    void Show(bool on);
    // Applies the device's power status bytes; input shorter than 64 bytes
    // reads as zero-filled, bytes after the 64th are ignored.
    void ShowStatus(std::span<const std::uint8_t> bytes);
    void SetTextLookup(TextLookup lookup);
    // The language key of the phone text ("Phone_type_iphone"); empty until a mouse pad status arrives.
    [[nodiscard]] QString PhoneTypeKey() const { return m_phoneKey; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyPhoneText();

    QWidget* m_layout;
    CPowerPictureUI* m_wirelessLogo;
    CBatteryBarUI* m_progress;
    QLabel* m_value;
    CPowerPictureUI* m_status;
    CPowerPictureUI* m_phone;
    TextLookup m_lookup;
    QString m_phoneKey;
    int m_kind = 0;
    bool m_powerFlag = false;
};

} // namespace holta::editors
