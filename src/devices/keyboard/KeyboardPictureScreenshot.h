#pragma once

#include <QString>

namespace holta::devices {

// Renders the keyboard picture offscreen to a PNG: lit in a rainbow with the
// arrow keys and a few letters selected, so one image shows every layer.
// Failures to write are logged.
void RenderKeyboardPictureScreenshot(const QString& file);

// The same picture unlit and unselected, as a page shows it before its
// first light frame.
void RenderPlainKeyboardPictureScreenshot(const QString& file);

} // namespace holta::devices
