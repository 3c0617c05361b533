#pragma once

#include "editors/devicelist/DeviceGlyphs.h"

#include <QProgressBar>
#include <QWidget>

namespace holta::editors {

// A picture of the power panel, set the way a layout sets an image
// ("file='power/powering.png'"), drawn as a line picture, with an optional
// text beside it.
class CPowerPictureUI final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPowerPictureUI)

public:
    explicit CPowerPictureUI(QWidget* parent = nullptr);

    void SetPicture(const QString& attribute);
    [[nodiscard]] QString Picture() const { return m_attribute; }
    // For pictures without a skin file, such as the wireless logo.
    void SetDrawing(PowerPicture picture);
    [[nodiscard]] PowerPicture Drawing() const { return m_drawing; }
    void SetText(const QString& text);
    [[nodiscard]] QString Text() const { return m_text; }
    void SetColour(const QColor& colour);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_attribute;
    PowerPicture m_drawing = PowerPicture::None;
    QString m_text;
    QColor m_colour;
};

// The battery level bar. Its value counts the used-up part (100 − level), so
// the filled part drawn is maximum − value.
class CBatteryBarUI final : public QProgressBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CBatteryBarUI)

public:
    explicit CBatteryBarUI(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace holta::editors
