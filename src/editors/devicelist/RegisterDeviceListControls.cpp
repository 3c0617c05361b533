/*
 * Makes the device list entry and the power panel creatable by name from layouts: each class name
 * gets a factory that builds the widget under the given parent, and each shorter element name is
 * an alias that resolves to that class name.
 */
#include "editors/devicelist/RegisterDeviceListControls.h"

#include "controls/ControlRegistry.h"
#include "editors/devicelist/CDeviceOptionUI.h"
#include "editors/devicelist/CMpDevicePowerUI.h"

namespace holta::editors {

void RegisterDeviceListControls(controls::ControlRegistry& registry) {
    // Each factory returns a new widget created with the parent the registry passes in.
    registry.Register(QStringLiteral("CDeviceOptionUI"),
                      [](QWidget* parent) -> QWidget* { return new CDeviceOptionUI(parent); });
    registry.Register(QStringLiteral("CMpDevicePowerUI"),
                      [](QWidget* parent) -> QWidget* { return new CMpDevicePowerUI(parent); });
    registry.RegisterAlias(QStringLiteral("DeviceOption"), QStringLiteral("CDeviceOptionUI"));
    registry.RegisterAlias(QStringLiteral("MpDevicePower"), QStringLiteral("CMpDevicePowerUI"));
}

} // namespace holta::editors
