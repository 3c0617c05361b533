/*
 * Lets layouts create the device profile panel by its class name or by the element name
 * "DeviceProfile".
 */
#include "editors/profile/RegisterProfileControls.h"

#include "controls/ControlRegistry.h"
#include "editors/profile/CDeviceProfileUI.h"

namespace holta::editors {

void RegisterProfileControls(controls::ControlRegistry& registry) {
    registry.Register(QStringLiteral("CDeviceProfileUI"),
                      [](QWidget* parent) -> QWidget* { return new CDeviceProfileUI(parent); });
    // The alias points at the class name, so it only works after the Register call above.
    registry.RegisterAlias(QStringLiteral("DeviceProfile"), QStringLiteral("CDeviceProfileUI"));
}

} // namespace holta::editors
