#include "devices/keyboard/KeyboardPictureScreenshot.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "devices/keyboard/KeyboardPicture.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace holta::devices {

namespace {

Q_LOGGING_CATEGORY(lcPictureShot, "holta.devices.keyboardpicture")

constexpr QSize kShotSize(1400, 470);

// Packs a colour the way the page's LED colour array holds it.
quint32 LedEntry(const QColor& colour, int brightness) {
    return static_cast<quint32>(colour.red()) | (static_cast<quint32>(colour.green()) << 8) |
           (static_cast<quint32>(colour.blue()) << 16) | (static_cast<quint32>(brightness) << 24);
}

// A left-to-right rainbow over every position, as a wave effect would show it.
std::array<quint32, kKeyboardPicturePositions> RainbowColours() {
    std::array<quint32, kKeyboardPicturePositions> colours{};
    const KeyboardPictureTable& table = KeyboardPictureLayout();
    const qreal width = KeyboardPictureBoardSize().width();
    for (std::size_t position = 0; position < table.size(); ++position) {
        const qreal x = table[position].units.center().x() / width;
        colours[position] = LedEntry(QColor::fromHsvF(static_cast<float>(0.83 * x), 0.9f, 1.0f), 230);
    }
    return colours;
}

// Drags over the picture's panel as the user would, between two key centres.
void DragBetween(KeyboardPicture& picture, std::size_t from, std::size_t to) {
    controls::CSelectPanelUI* panel = picture.Panel();
    const QPoint start = picture.KeyButton(from)->geometry().center();
    const QPoint end = picture.KeyButton(to)->geometry().center();
    const auto send = [panel](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), panel->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

// A hidden widget lays out only once shown; this one never reaches the screen.
void ShowOffscreen(KeyboardPicture& picture) {
    picture.setAttribute(Qt::WA_DontShowOnScreen);
    picture.resize(kShotSize);
    picture.show();
}

void Save(KeyboardPicture& picture, const QString& file) {
    QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(controls::theme::Window());
    {
        QPainter painter(&image);
        picture.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    if (!image.save(file, "PNG")) {
        qCWarning(lcPictureShot) << "could not write the keyboard picture to" << file;
    }
}

} // namespace

void RenderKeyboardPictureScreenshot(const QString& file) {
    KeyboardPicture picture;
    ShowOffscreen(picture);
    picture.SetLedColours(RainbowColours());
    // From the middle of W to the middle of D: W, E, S and D.
    DragBetween(picture, 44, 66);
    Save(picture, file);
}

void RenderPlainKeyboardPictureScreenshot(const QString& file) {
    KeyboardPicture picture;
    ShowOffscreen(picture);
    Save(picture, file);
}

} // namespace holta::devices
