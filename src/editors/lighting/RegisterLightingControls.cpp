/*
 * Registers a factory that builds CLightControlUI under the given parent, then aliases
 * "LightControl" to that class name so both names build it.
 */
#include "editors/lighting/RegisterLightingControls.h"

#include "controls/ControlRegistry.h"
#include "editors/lighting/CLightControlUI.h"

namespace holta::editors {

void RegisterLightingControls(controls::ControlRegistry& registry) {
    registry.Register(QStringLiteral("CLightControlUI"),
                      [](QWidget* parent) -> QWidget* { return new CLightControlUI(parent); });
    registry.RegisterAlias(QStringLiteral("LightControl"), QStringLiteral("CLightControlUI"));
}

} // namespace holta::editors
