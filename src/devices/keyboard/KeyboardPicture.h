#pragma once

#include "devices/keyboard/KeyboardPictureTable.h"

#include <QRectF>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <functional>
#include <span>

namespace holta::controls {
class CDeviceKeyButtonUI;
class CSelectPanelUI;
} // namespace holta::controls

namespace holta::devices {

// The keyboard picture of the keyboard page: a select panel named
// "SelectPanel" holding a "key_N" button for every key of the board and a
// "light_N" button for every light zone that has no key (lock lamps, logo,
// light bars), N being the layout position. Keys carry their own light, so
// no light button lies over a key: the drag selection and the painting stay
// one button per place. Buttons are laid out from the picture table and
// scaled to the widget with the board's aspect kept.
class KeyboardPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardPicture)

public:
    explicit KeyboardPicture(QWidget* parent = nullptr);

    controls::CSelectPanelUI* Panel() const { return m_panel; }
    // Null where the position has no button of that kind (or is out of range).
    controls::CDeviceKeyButtonUI* KeyButton(std::size_t position) const;
    controls::CDeviceKeyButtonUI* LightButton(std::size_t position) const;

    // One entry per layout position, bytes red, green, blue, brightness from
    // the low byte up. Each key or light button at that position shows it;
    // black or brightness 0 shows the key unlit. Repaints once.
    void SetLedColours(std::span<const quint32, kKeyboardPicturePositions> colours);

    // Gives every key the tool tip of its full name, looked up by the
    // language key the picture table holds; keys without one keep none.
    void ApplyKeyNames(const std::function<QString(const QString& languageKey)>& text);

    // Pixels per key unit at the current size, and where the board sits.
    qreal Scale() const { return m_scale; }
    QRectF BoardRect() const { return m_board; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateButtons();
    void PlaceButtons();

    controls::CSelectPanelUI* m_panel = nullptr; // child widget, owned by Qt's parent
    std::array<controls::CDeviceKeyButtonUI*, kKeyboardPicturePositions> m_keys{};
    std::array<controls::CDeviceKeyButtonUI*, kKeyboardPicturePositions> m_lights{};
    qreal m_scale = 0.0;
    QRectF m_board;
};

} // namespace holta::devices
