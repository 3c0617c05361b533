#pragma once

namespace holta::controls {
class ControlRegistry;
}

namespace holta::shell {

// The control classes the dialog layouts create besides the standard Qt
// widgets (the colour palette).
[[nodiscard]] const controls::ControlRegistry& DialogControls();

} // namespace holta::shell
