/*
 * Builds, on the first call only, the registry that lets dialog layouts create the colour palette
 * control by its class name or by the alias "ColorPalette"; every later call returns that same
 * registry.
 */
#include "shell/dialogs/DialogControls.h"

#include "controls/ControlRegistry.h"
#include "shell/dialogs/ColorPalette.h"

namespace holta::shell {

const controls::ControlRegistry& DialogControls() {
    static const controls::ControlRegistry registry = [] {
        controls::ControlRegistry r;
        r.Register(QStringLiteral("CColorPaletteUI"),
                   [](QWidget* parent) -> QWidget* { return new CColorPaletteUI(parent); });
        r.RegisterAlias(QStringLiteral("ColorPalette"), QStringLiteral("CColorPaletteUI"));
        return r;
    }();
    return registry;
}

} // namespace holta::shell
