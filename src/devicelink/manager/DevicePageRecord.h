#pragma once

#include "devicelink/channel/CommandChannel.h"
#include "devicelink/discovery/DeviceTables.h"
#include "devicelink/hid/HidDevice.h"

#include <atomic>
#include <mutex>
#include <string>

namespace holta::link {

// What the device manager keeps per device page: the page-table row it was
// made from, the identity of the device it serves, its command channel and its
// event records. The GUI page of a later layer is built around one of these;
// the record outlives unplugging so a returning device gets its page back.
struct DevicePageRecord {
    std::size_t pageRow = 0;
    std::uint16_t kind = 0;
    std::uint16_t subKind = 0;
    std::string kindName;
    int pageNumber = 0;
    int ledCount = 0;
    int keyCount = 0;
    bool powerFlag = false;
    // The command interface this page serves (the wired one when the device
    // can be reached both ways).
    DeviceInterfaceInfo identity;

    CommandChannel channel;
    hid::HidDevice eventWired;
    hid::HidDevice eventReceiver;
    std::mutex eventWiredLock;   // held while the wired event record is opened or closed

    std::atomic<bool> optionVisible{false};
    // Counts attaches, switches and detaches of the command channel: what was
    // learnt about the device (such as whether the receiver reaches it)
    // holds only for the connection it was learnt on.
    std::atomic<unsigned> connectionChanges{0};
};

} // namespace holta::link
