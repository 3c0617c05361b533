/*
 * Registers a factory that makes a CMacroControlUI with the given parent under its class name,
 * plus the alias "MacroControl" pointing to it.
 */
#include "editors/macro/RegisterMacroControls.h"

#include "controls/ControlRegistry.h"
#include "editors/macro/CMacroControlUI.h"

namespace holta::editors {

void RegisterMacroControls(controls::ControlRegistry& registry) {
    registry.Register(QStringLiteral("CMacroControlUI"),
                      [](QWidget* parent) -> QWidget* { return new CMacroControlUI(parent); });
    registry.RegisterAlias(QStringLiteral("MacroControl"), QStringLiteral("CMacroControlUI"));
}

} // namespace holta::editors
