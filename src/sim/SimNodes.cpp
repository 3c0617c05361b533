#include "sim/SimTransport.h"

namespace holta::sim {

namespace {
constexpr std::uint16_t kFamilyVendor = 0x320F;
constexpr std::uint16_t kKeyboardProduct = 0x5055;
constexpr std::uint16_t kReceiverProduct = 0x0000;
constexpr std::uint16_t kFamilyProduct = 0x0000;
constexpr std::uint16_t kHeadsetVendor = 0x0C76;
constexpr std::uint16_t kHeadsetProduct = 0x0000;
constexpr std::uint8_t kKeyboardEventId = 3;
constexpr std::uint8_t kHeadsetEventId = 1;
} // namespace

SimNodeSpec KeyboardCommandNode(bool viaReceiver) {
    SimNodeSpec spec;
    spec.name = viaReceiver ? "keyboard-receiver-if1" : "keyboard-if1";
    spec.vendorId = kFamilyVendor;
    spec.productId = viaReceiver ? kReceiverProduct : kKeyboardProduct;
    spec.interfaceNumber = 1;
    spec.descriptor = KeyboardFunctionDescriptor();
    spec.eventReportId = kKeyboardEventId;
    spec.viaReceiver = viaReceiver;
    return spec;
}

SimNodeSpec KeyboardBootNode() {
    SimNodeSpec spec;
    spec.name = "keyboard-if0";
    spec.vendorId = kFamilyVendor;
    spec.productId = kKeyboardProduct;
    spec.interfaceNumber = 0;
    spec.descriptor = KeyboardBootDescriptor();
    spec.commandReportId = 0;   // no command channel: reports carry no ID here
    return spec;
}

SimNodeSpec MouseNode(bool viaReceiver) {
    SimNodeSpec spec;
    spec.name = viaReceiver ? "mouse-receiver-if1" : "mouse-if1";
    spec.vendorId = kFamilyVendor;
    spec.productId = kFamilyProduct;
    spec.interfaceNumber = 1;
    spec.descriptor = KeyboardFunctionDescriptor();
    spec.eventReportId = kKeyboardEventId;
    spec.viaReceiver = viaReceiver;
    return spec;
}

SimNodeSpec MousePadNode() {
    SimNodeSpec spec = MouseNode(false);
    spec.name = "mousepad-if1";
    return spec;
}

SimNodeSpec HeadsetNode() {
    SimNodeSpec spec;
    spec.name = "headset-if3";
    spec.vendorId = kHeadsetVendor;
    spec.productId = kHeadsetProduct;
    spec.interfaceNumber = 3;
    spec.descriptor = HeadsetDescriptor();
    spec.eventReportId = kHeadsetEventId;
    return spec;
}

DefaultSimulation MakeDefaultSimulation() {
    DefaultSimulation sim;
    sim.transport = std::make_shared<SimTransport>();
    sim.keyboard = std::make_shared<SimFirmware>(SimKind::Keyboard);
    sim.mouse = std::make_shared<SimFirmware>(SimKind::Mouse);
    sim.mousePad = std::make_shared<SimFirmware>(SimKind::MousePad);
    sim.headset = std::make_shared<SimFirmware>(SimKind::Headset);

    SimTransport& t = *sim.transport;
    sim.keyboardBootNode = t.Plug(KeyboardBootNode(), nullptr);
    sim.keyboardNode = t.Plug(KeyboardCommandNode(false), sim.keyboard);
    sim.keyboardReceiverNode = t.Plug(KeyboardCommandNode(true), sim.keyboard);
    sim.mouseNode = t.Plug(MouseNode(false), sim.mouse);
    sim.mouseReceiverNode = t.Plug(MouseNode(true), sim.mouse);
    sim.mousePadNode = t.Plug(MousePadNode(), sim.mousePad);
    sim.headsetNode = t.Plug(HeadsetNode(), sim.headset);
    return sim;
}

} // namespace holta::sim
