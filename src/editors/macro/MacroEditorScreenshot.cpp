/*
 * Builds a macro editor panel, records a scripted run of key and mouse-button steps into it, and
 * returns a grab of the finished panel. The panel's clock is a lambda over the local `now`, and
 * each step sets `now` to its time before it is fed to the manual capture, so timestamps and clock
 * agree and the measured delays come from the gaps between steps. Recording is started before the
 * feed and stopped after it.
 */
#include "editors/macro/MacroEditorScreenshot.h"

#include "editors/macro/CMacroControlUI.h"

#include <QApplication>
#include <array>

namespace holta::editors {

namespace {
// One scripted step: kind decides which fields are read, so a key step ignores button and a button
// step ignores scanCode and extended.
struct Step {
    int kind; // 0 key, 1 mouse button
    std::uint8_t scanCode;
    bool extended;
    CapturedButton button;
    bool down;
    std::int64_t atMs;
};
} // namespace

QImage RenderMacroEditorScreenshot(const std::filesystem::path& userDeviceFolder,
                                   const std::function<QString(const QString&)>& text) {
    CMacroControlUI panel;
    ManualInputCapture capture;
    // Captured by reference, so every later assignment reaches the panel's clock.
    std::int64_t now = 1000;
    panel.SetClock([&now] { return now; });
    panel.SetInputCapture(&capture);
    panel.SetTextResolver(text);
    panel.SetFolder(userDeviceFolder);
    (void)panel.AddMacro();
    (void)panel.AddMacro();
    (void)panel.RenameMacro(QStringLiteral("Reload combo"));

    // Ctrl+Shift+R, then a left click, then "W" held, Shift+1: twelve steps.
    const std::array<Step, 12> steps{{
        {0, 0x1d, false, CapturedButton::Left, true, 1120},
        {0, 0x2a, false, CapturedButton::Left, true, 1185},
        {0, 0x13, false, CapturedButton::Left, true, 1240},
        {0, 0x13, false, CapturedButton::Left, false, 1330},
        {0, 0x2a, false, CapturedButton::Left, false, 1372},
        {0, 0x1d, false, CapturedButton::Left, false, 1401},
        {1, 0, false, CapturedButton::Left, true, 1650},
        {1, 0, false, CapturedButton::Left, false, 1712},
        {0, 0x11, false, CapturedButton::Left, true, 1900},
        {0, 0x11, false, CapturedButton::Left, false, 2950},
        {1, 0, false, CapturedButton::Right, true, 3020},
        {1, 0, false, CapturedButton::Right, false, 3104},
    }};
    (void)panel.StartRecording(DelayMode::Measured, RecordVariant::Append);
    for (const Step& step : steps) {
        now = step.atMs;
        if (step.kind == 0) {
            capture.FeedKey(
                CapturedKey{platform::ScanKey{step.scanCode, step.extended}, step.down, false, now});
        } else {
            capture.FeedMouseButton(CapturedMouseButton{step.button, step.down, false, {}, now});
        }
    }
    panel.StopRecording();
    // Row 8 is one of the recorded steps, shown highlighted in the image.
    panel.SelectEvent(8);

    panel.resize(980, 520);
    panel.show();
    // Rows are made once the list has its size, and placed on the next pass.
    for (int pass = 0; pass < 3; ++pass) {
        QApplication::processEvents();
    }
    const QImage image = panel.grab().toImage();
    panel.hide();
    return image;
}

} // namespace holta::editors
