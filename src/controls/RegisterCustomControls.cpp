/*
 * Fills a ControlRegistry with factories for the program's custom control classes, then adds the
 * shorter element names that layouts use for them. Each factory comes from the Creator template: a
 * lambda that constructs the control with the parent it is given and returns it as a plain
 * QWidget. The aliases map layout element names onto the class names registered first, so a layout
 * may write either form. Every alias here names a class registered earlier in the same function.
 */
#include "controls/CAudioRecordUI.h"
#include "controls/CChartViewUI.h"
#include "controls/CCircleProgressUI.h"
#include "controls/CCloudShareListItemUI.h"
#include "controls/CComboEditContainerElementUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "controls/CRedioMacroButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "controls/CWndUI.h"
#include "controls/ControlRegistry.h"

namespace holta::controls {

namespace {
// The lambda captures nothing, so each instantiation yields a stateless creator for exactly one
// control type.
template <typename Control> ControlCreator Creator() {
    return [](QWidget* parent) -> QWidget* { return new Control(parent); };
}
} // namespace

void RegisterCustomControls(ControlRegistry& registry) {
    // Class names in start-up order; then the element names layouts use.
    registry.Register(QStringLiteral("CCircleProgressUI"), Creator<CCircleProgressUI>());
    registry.Register(QStringLiteral("CChartViewUI"), Creator<CChartViewUI>());
    registry.Register(QStringLiteral("CWndUI"), Creator<CWndUI>());
    registry.Register(QStringLiteral("CSelectPanelUI"), Creator<CSelectPanelUI>());
    registry.Register(QStringLiteral("CDeviceKeyButtonUI"), Creator<CDeviceKeyButtonUI>());
    registry.Register(QStringLiteral("CCloudShareListItemUI"), Creator<CCloudShareListItemUI>());
    registry.Register(QStringLiteral("CComboEditContainerElementUI"),
                      Creator<CComboEditContainerElementUI>());
    registry.Register(QStringLiteral("CHandImgButtonUI"), Creator<CHandImgButtonUI>());
    registry.Register(QStringLiteral("CHandImgSelectButtonUI"), Creator<CHandImgSelectButtonUI>());
    registry.Register(QStringLiteral("CRedioMacroButtonUI"), Creator<CRedioMacroButtonUI>());
    registry.Register(QStringLiteral("CAudioRecordUI"), Creator<CAudioRecordUI>());

    // Most aliases drop the leading C and the trailing UI of the class name;
    // "CloudShareListItemUI" drops only the C.
    registry.RegisterAlias(QStringLiteral("CircleProgress"), QStringLiteral("CCircleProgressUI"));
    registry.RegisterAlias(QStringLiteral("SelectPanel"), QStringLiteral("CSelectPanelUI"));
    registry.RegisterAlias(QStringLiteral("DeviceKeyButton"), QStringLiteral("CDeviceKeyButtonUI"));
    registry.RegisterAlias(QStringLiteral("HandImgButton"), QStringLiteral("CHandImgButtonUI"));
    registry.RegisterAlias(QStringLiteral("AudioRecord"), QStringLiteral("CAudioRecordUI"));
    registry.RegisterAlias(QStringLiteral("HandImgSelectButton"), QStringLiteral("CHandImgSelectButtonUI"));
    registry.RegisterAlias(QStringLiteral("RedioMacroButton"), QStringLiteral("CRedioMacroButtonUI"));
    registry.RegisterAlias(QStringLiteral("ComboEditContainerElement"),
                           QStringLiteral("CComboEditContainerElementUI"));
    registry.RegisterAlias(QStringLiteral("Wnd"), QStringLiteral("CWndUI"));
    registry.RegisterAlias(QStringLiteral("ChartView"), QStringLiteral("CChartViewUI"));
    registry.RegisterAlias(QStringLiteral("CloudShareListItemUI"), QStringLiteral("CCloudShareListItemUI"));
}

} // namespace holta::controls
