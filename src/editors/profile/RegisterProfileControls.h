#pragma once

namespace holta::controls {
class ControlRegistry;
}

namespace holta::editors {

// Registers CDeviceProfileUI under its class name and the element name "DeviceProfile".
void RegisterProfileControls(controls::ControlRegistry& registry);

} // namespace holta::editors
