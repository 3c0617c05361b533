#pragma once

#include <QImage>

namespace holta::editors {

class CDeviceProfileUI;

// The panel as shown, and with `openCombo` also its profile list dropped
// down below it (the list is a window of its own, so a plain grab of the
// panel misses it). The panel must be shown.
[[nodiscard]] QImage GrabProfilePanel(CDeviceProfileUI& panel, bool openCombo);

} // namespace holta::editors
