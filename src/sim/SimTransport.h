#pragma once

#include "devicelink/hid/HidTransport.h"
#include "sim/SimFirmware.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace holta::sim {

// A simulated USB HID interface (one hidraw-like node) of a device or of its
// receiver: identity, report descriptor, the firmware behind it.
struct SimNodeConfig {
    std::string name;                     // unique, e.g. "keyboard-if1"; paths are "sim:" + name + suffix
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t interfaceNumber = 0;
    std::vector<std::uint8_t> descriptor; // raw report descriptor bytes
    std::uint8_t commandReportId = 4;     // output/input report ID of the 64-byte command frames
    std::uint8_t eventReportId = 0;       // input report ID of the event (consumer) collection; 0 = none
    bool viaReceiver = false;             // frames travel through a receiver (0xAA while asleep)
};

// Report descriptors of the simulated devices (also used by parser tests).
std::vector<std::uint8_t> KeyboardBootDescriptor();        // interface 0: one boot keyboard collection
std::vector<std::uint8_t> KeyboardFunctionDescriptor();    // interface 1: system, keyboard, consumer (ID 3), vendor 0xFF1C/0x92 (ID 4)
std::vector<std::uint8_t> HeadsetDescriptor();             // interface 3: one consumer collection carrying ID 1 events and ID 4 commands

// The simulated machine: a set of plugged nodes behind the HidTransport
// interface. Enumeration lists nodes in plug order and, within a node, its
// top-level collections in descriptor order. Every open stream of a node gets
// its own copy of every input report of that node, as a hidraw fd does.
class SimTransport final : public hid::HidTransport {
public:
    SimTransport();
    ~SimTransport() override;

    // Plugs a node; returns its id. Wakes ChangeEventFd().
    int Plug(const SimNodeConfig& config, std::shared_ptr<SimFirmware> firmware);
    // Unplugs a node: its streams fail with Disconnected, its paths vanish.
    void Unplug(int nodeId);
    bool IsPlugged(int nodeId) const;

    // Sends an unsolicited event report (16-bit code, little-endian) on the
    // node's event collection to every open stream of the node.
    void SendEvent(int nodeId, std::uint16_t code);

    // Paths of a node's collections, in descriptor order.
    std::vector<std::string> Paths(int nodeId) const;
    // The path of the node's collection with that number; empty when none.
    std::string CollectionPath(int nodeId, std::uint16_t collectionNumber) const;

    // Counts opens, including probes (tests check that unrelated devices are never opened).
    int OpenCount(int nodeId) const;

    bool Enumerate(std::vector<hid::HidInterface>& out) override;
    std::unique_ptr<hid::HidConnection> Open(const std::string& path, hid::HidAccess access) override;
    bool IsPresent(const std::string& path) override;
    std::optional<std::string> CurrentInstance(const std::string& path) override;
    int ChangeEventFd() override;
    void DrainChangeEvents() override;

    // Makes the next Enumerate calls fail (count), to test discovery's retry.
    void FailEnumeration(int count);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Node configs of the family's devices.
SimNodeConfig KeyboardCommandNode(bool viaReceiver);   // 0x320F:0x5055 wired, 0x320F:0x0000 via receiver; interface 1
SimNodeConfig KeyboardBootNode();                      // 0x320F:0x5055 interface 0
SimNodeConfig MouseNode(bool viaReceiver);             // 0x320F:0x0000 interface 1
SimNodeConfig MousePadNode();                          // 0x320F:0x0000 interface 1
SimNodeConfig HeadsetNode();                           // 0x0C76:0x0000 interface 3

// The simulation that `--simulate` uses: one device of each kind, plugged in
// this order so that discovery fills slots 0-10: keyboard (boot + function
// interfaces), keyboard receiver, mouse, mouse receiver, mouse pad, headset.
// Keyboard and keyboard receiver share one firmware, as do mouse and mouse receiver.
struct DefaultSimulation {
    std::shared_ptr<SimTransport> transport;
    std::shared_ptr<SimFirmware> keyboard;
    std::shared_ptr<SimFirmware> mouse;
    std::shared_ptr<SimFirmware> mousePad;
    std::shared_ptr<SimFirmware> headset;
    int keyboardBootNode = -1;
    int keyboardNode = -1;
    int keyboardReceiverNode = -1;
    int mouseNode = -1;
    int mouseReceiverNode = -1;
    int mousePadNode = -1;
    int headsetNode = -1;
};
DefaultSimulation MakeDefaultSimulation();

} // namespace holta::sim
