/*
 * Makes CKeySetControlUI creatable by name. The registry gets a factory that builds one under the
 * given parent, plus an alias that resolves to it.
 */
#include "editors/keyassign/RegisterKeyAssignControls.h"

#include "controls/ControlRegistry.h"
#include "editors/keyassign/CKeySetControlUI.h"

namespace holta::editors {

void RegisterKeyAssignControls(controls::ControlRegistry& registry) {
    registry.Register(QStringLiteral("CKeySetControlUI"),
                      [](QWidget* parent) -> QWidget* { return new CKeySetControlUI(parent); });
    registry.RegisterAlias(QStringLiteral("KeySetControl"), QStringLiteral("CKeySetControlUI"));
}

} // namespace holta::editors
