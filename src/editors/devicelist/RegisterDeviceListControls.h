#pragma once

namespace holta::controls {
class ControlRegistry;
}

namespace holta::editors {

// Registers the device list entry ("CDeviceOptionUI", element "DeviceOption")
// and the power panel ("CMpDevicePowerUI", element "MpDevicePower").
void RegisterDeviceListControls(controls::ControlRegistry& registry);

} // namespace holta::editors
