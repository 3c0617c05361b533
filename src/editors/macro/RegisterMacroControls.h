#pragma once

namespace holta::controls {
class ControlRegistry;
}

namespace holta::editors {

// Registers CMacroControlUI under its class name and the element name "MacroControl".
void RegisterMacroControls(controls::ControlRegistry& registry);

} // namespace holta::editors
