#pragma once

#include "store/DataFolders.h"

#include <QString>

namespace holta::devices {

// Renders a mouse pad page offscreen to a PNG, its edge lit as the wave
// shows it part-way through its run. The page is made over a record of its
// own with no device behind it; `folders` give the shipped data. Failures to
// write are logged; false then.
bool RenderMousePadPageScreenshot(const QString& file, const store::DataFolders& folders);

} // namespace holta::devices
