#pragma once

namespace holta::controls {
class ControlRegistry;
}

namespace holta::editors {

// Registers CKeySetControlUI under its class name and the element name "KeySetControl".
void RegisterKeyAssignControls(controls::ControlRegistry& registry);

} // namespace holta::editors
