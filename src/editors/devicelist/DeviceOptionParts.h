#pragma once

#include "editors/devicelist/DeviceKindIcons.h"

#include <QAbstractButton>

namespace holta::editors {

// `device_select`: the entry's option, drawn as the device's icon tile. It
// behaves like a radio option: a click selects it, only code clears it.
class CDeviceSelectOption final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDeviceSelectOption)

public:
    explicit CDeviceSelectOption(QWidget* parent = nullptr);

    // The image the skin would show; the drawing follows the image's device
    // kind and its synchronised variant.
    void SetImage(const QString& path);
    [[nodiscard]] QString Image() const { return m_image; }
    void SetSynchronisedLook(bool on);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    QString m_image;
    bool m_synchronisedLook = false;
};

// `synchro_device_select`: a small switch for taking part in synchronised lighting.
class CSynchroToggle final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSynchroToggle)

public:
    explicit CSynchroToggle(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace holta::editors
