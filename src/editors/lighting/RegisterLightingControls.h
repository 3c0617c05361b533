#pragma once

namespace holta::controls {
class ControlRegistry;
}

namespace holta::editors {

// Registers CLightControlUI under its class name and the element name "LightControl".
void RegisterLightingControls(controls::ControlRegistry& registry);

} // namespace holta::editors
