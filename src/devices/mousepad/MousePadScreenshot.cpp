/*
 * Makes a mouse pad page over a fresh record and shows it offscreen. A separate light engine is
 * run 40 steps into a multi-colour wave, and its LED colours are packed and pushed into the page.
 * The page is then asked to send a light frame, which updates its zone buttons. Finally the page
 * and its children are rendered into a PNG at the given path.
 */
#include "devices/mousepad/MousePadScreenshot.h"

#include "controls/PaintHelpers.h"
#include "devicelink/discovery/DeviceTables.h"
#include "devicelink/manager/DevicePageRecord.h"
#include "devices/mousepad/CQuillonMousePadDevice.h"
#include "devices/mousepad/MousePadLightEngine.h"

#include <QImage>
#include <QLoggingCategory>
#include <QPainter>

namespace holta::devices {

namespace {

Q_LOGGING_CATEGORY(lcPadShot, "holta.devices.mousepadpicture")

constexpr QSize kShotSize(960, 460);
// The wave ignores the time it is given, so 40 calls to Step(0) move it 40 places whatever the
// clock says.
constexpr int kWaveSteps = 40;

} // namespace

bool RenderMousePadPageScreenshot(const QString& file, const store::DataFolders& folders) {
    link::DevicePageRecord record;
    record.kind = static_cast<std::uint16_t>(link::DeviceKind::MousePad);
    record.kindName = "MousePad";
    record.ledCount = kPadLedCount;
    CQuillonMousePadDevice page(record, folders);
    // WA_DontShowOnScreen lets show() make the page visible without a window; SendLightFrame does
    // nothing while the page is not visible.
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(kShotSize);
    page.show();

    // A multi-colour wave some way into its run.
    MousePadLightEngine engine;
    store::LightInfoRecord light;
    light.selectItem = static_cast<std::uint8_t>(PadMode::Wave);
    light.light = 4;
    light.speed = 2;
    light.fx = 1;
    light.multiColor = 1;
    engine.Select(light);
    for (int i = 0; i < kWaveSteps; ++i) {
        engine.Step(0);
    }
    const auto leds = engine.Leds();
    for (std::size_t i = 0; i < leds.size(); ++i) {
        // Red goes in the low byte, then green and blue, with brightness in the top byte; this is
        // the layout SetLedColour unpacks.
        page.SetLedColour(static_cast<int>(i), leds[i].m_red | (leds[i].m_green << 8) |
                                                   (leds[i].m_blue << 16) |
                                                   (static_cast<std::uint32_t>(leds[i].m_brightness) << 24));
    }
    // The result is not checked: if the page refuses the frame, its zones keep whatever light they
    // already had.
    [[maybe_unused]] const bool drawn = page.SendLightFrame();

    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    // Filling with the window colour first gives the PNG an opaque background behind the page's
    // transparent areas.
    image.fill(controls::theme::Window());
    {
        QPainter painter(&image);
        // The painter's scope ends here so that painting is finished before the page is hidden and
        // the image saved.
        page.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    page.hide();
    if (!image.save(file, "PNG")) {
        qCWarning(lcPadShot) << "could not write the mouse pad page to" << file;
        return false;
    }
    return true;
}

} // namespace holta::devices
