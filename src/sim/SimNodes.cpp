/*
 * Describes the HID nodes of the default simulation and plugs them into one transport. Each helper
 * returns a node configuration: name, USB IDs, interface number, report descriptor and report IDs.
 * MakeDefaultSimulation creates one firmware per device kind and binds each command node to it.
 * The keyboard and mouse are each plugged twice, by cable and through the receiver, with the same
 * firmware, so memory written over one path is read back over the other.
 */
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

SimNodeConfig KeyboardCommandNode(bool viaReceiver) {
    SimNodeConfig config;
    config.name = viaReceiver ? "keyboard-receiver-if1" : "keyboard-if1";
    config.vendorId = kFamilyVendor;
    config.productId = viaReceiver ? kReceiverProduct : kKeyboardProduct;
    config.interfaceNumber = 1;
    config.descriptor = KeyboardFunctionDescriptor();
    config.eventReportId = kKeyboardEventId;
    config.viaReceiver = viaReceiver;
    return config;
}

SimNodeConfig KeyboardBootNode() {
    SimNodeConfig config;
    config.name = "keyboard-if0";
    config.vendorId = kFamilyVendor;
    config.productId = kKeyboardProduct;
    config.interfaceNumber = 0;
    config.descriptor = KeyboardBootDescriptor();
    config.commandReportId = 0;   // no command channel: reports carry no ID here
    return config;
}

SimNodeConfig MouseNode(bool viaReceiver) {
    SimNodeConfig config;
    config.name = viaReceiver ? "mouse-receiver-if1" : "mouse-if1";
    config.vendorId = kFamilyVendor;
    config.productId = kFamilyProduct;
    config.interfaceNumber = 1;
    // The mouse node reuses the keyboard's function descriptor and event report ID. Its cable and
    // receiver nodes differ only in name and the receiver flag.
    config.descriptor = KeyboardFunctionDescriptor();
    config.eventReportId = kKeyboardEventId;
    config.viaReceiver = viaReceiver;
    return config;
}

SimNodeConfig MousePadNode() {
    // Starts from the mouse cable node, so the pad shares its IDs, descriptor and interface and
    // differs only in name.
    SimNodeConfig config = MouseNode(false);
    config.name = "mousepad-if1";
    return config;
}

SimNodeConfig HeadsetNode() {
    SimNodeConfig config;
    config.name = "headset-if3";
    config.vendorId = kHeadsetVendor;
    config.productId = kHeadsetProduct;
    config.interfaceNumber = 3;
    config.descriptor = HeadsetDescriptor();
    config.eventReportId = kHeadsetEventId;
    return config;
}

DefaultSimulation MakeDefaultSimulation() {
    DefaultSimulation sim;
    sim.transport = std::make_shared<SimTransport>();
    sim.keyboard = std::make_shared<SimFirmware>(SimKind::Keyboard);
    sim.mouse = std::make_shared<SimFirmware>(SimKind::Mouse);
    sim.mousePad = std::make_shared<SimFirmware>(SimKind::MousePad);
    sim.headset = std::make_shared<SimFirmware>(SimKind::Headset);

    SimTransport& t = *sim.transport;
    // The boot interface is plugged with no firmware behind it, matching its command report ID of
    // 0.
    sim.keyboardBootNode = t.Plug(KeyboardBootNode(), nullptr);
    sim.keyboardNode = t.Plug(KeyboardCommandNode(false), sim.keyboard);
    // Same firmware as the cable node. The receiver flag lets the firmware answer 0xAA frames
    // while the device sleeps.
    sim.keyboardReceiverNode = t.Plug(KeyboardCommandNode(true), sim.keyboard);
    sim.mouseNode = t.Plug(MouseNode(false), sim.mouse);
    sim.mouseReceiverNode = t.Plug(MouseNode(true), sim.mouse);
    sim.mousePadNode = t.Plug(MousePadNode(), sim.mousePad);
    sim.headsetNode = t.Plug(HeadsetNode(), sim.headset);
    return sim;
}

} // namespace holta::sim
