#include "sim/SimTransport.h"

// Report descriptors of the simulated devices, written out item by item.

namespace holta::sim {

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, std::initializer_list<std::uint8_t> items) { out.insert(out.end(), items); }

// 63 data bytes each way after report ID 4: a whole 64-byte command frame.
void AppendCommandReports(Bytes& d) {
    Append(d, {
        0x85, 0x04,        //   Report ID 4
        0x15, 0x00,        //   Logical Minimum 0
        0x26, 0xFF, 0x00,  //   Logical Maximum 255
        0x75, 0x08,        //   Report Size 8
        0x95, 0x3F,        //   Report Count 63
        0x09, 0x01,        //   Usage 1
        0x81, 0x02,        //   Input (Data, Variable, Absolute)
        0x09, 0x02,        //   Usage 2
        0x91, 0x02,        //   Output (Data, Variable, Absolute)
    });
}

// One 16-bit array slot over the whole consumer page, so that whatever code
// the device sends is the report's first usage.
void AppendConsumerEvent(Bytes& d, std::uint8_t reportId) {
    Append(d, {
        0x85, reportId,                     //   Report ID
        0x15, 0x00,                         //   Logical Minimum 0
        0x27, 0xFF, 0xFF, 0x00, 0x00,       //   Logical Maximum 0xFFFF
        0x19, 0x00,                         //   Usage Minimum 0
        0x2A, 0xFF, 0xFF,                   //   Usage Maximum 0xFFFF
        0x75, 0x10,                         //   Report Size 16
        0x95, 0x01,                         //   Report Count 1
        0x81, 0x00,                         //   Input (Data, Array, Absolute)
    });
}

} // namespace

Bytes KeyboardBootDescriptor() {
    return {
        0x05, 0x01,  // Usage Page (Generic Desktop)
        0x09, 0x06,  // Usage (Keyboard)
        0xA1, 0x01,  // Collection (Application)
        0x05, 0x07,  //   Usage Page (Keyboard/Keypad)
        0x19, 0xE0,  //   Usage Minimum (Left Control)
        0x29, 0xE7,  //   Usage Maximum (Right GUI)
        0x15, 0x00,  //   Logical Minimum 0
        0x25, 0x01,  //   Logical Maximum 1
        0x75, 0x01,  //   Report Size 1
        0x95, 0x08,  //   Report Count 8
        0x81, 0x02,  //   Input (Data, Variable, Absolute): modifiers
        0x95, 0x01,  //   Report Count 1
        0x75, 0x08,  //   Report Size 8
        0x81, 0x01,  //   Input (Constant): reserved byte
        0x95, 0x05,  //   Report Count 5
        0x75, 0x01,  //   Report Size 1
        0x05, 0x08,  //   Usage Page (LEDs)
        0x19, 0x01,  //   Usage Minimum (Num Lock)
        0x29, 0x05,  //   Usage Maximum (Kana)
        0x91, 0x02,  //   Output (Data, Variable, Absolute): LEDs
        0x95, 0x01,  //   Report Count 1
        0x75, 0x03,  //   Report Size 3
        0x91, 0x01,  //   Output (Constant): padding
        0x95, 0x06,  //   Report Count 6
        0x75, 0x08,  //   Report Size 8
        0x15, 0x00,  //   Logical Minimum 0
        0x25, 0x65,  //   Logical Maximum 101
        0x05, 0x07,  //   Usage Page (Keyboard/Keypad)
        0x19, 0x00,  //   Usage Minimum 0
        0x29, 0x65,  //   Usage Maximum 101
        0x81, 0x00,  //   Input (Data, Array, Absolute): six key slots
        0xC0,        // End Collection
    };
}

Bytes KeyboardFunctionDescriptor() {
    Bytes d = {
        // (1) System control: power down, sleep, wake up.
        0x05, 0x01,  // Usage Page (Generic Desktop)
        0x09, 0x80,  // Usage (System Control)
        0xA1, 0x01,  // Collection (Application)
        0x85, 0x01,  //   Report ID 1
        0x19, 0x81,  //   Usage Minimum (System Power Down)
        0x29, 0x83,  //   Usage Maximum (System Wake Up)
        0x15, 0x00,  //   Logical Minimum 0
        0x25, 0x01,  //   Logical Maximum 1
        0x75, 0x01,  //   Report Size 1
        0x95, 0x03,  //   Report Count 3
        0x81, 0x02,  //   Input (Data, Variable, Absolute)
        0x95, 0x05,  //   Report Count 5
        0x81, 0x01,  //   Input (Constant): padding
        0xC0,        // End Collection

        // (2) Keyboard, every key as one bit (n-key rollover).
        0x05, 0x01,  // Usage Page (Generic Desktop)
        0x09, 0x06,  // Usage (Keyboard)
        0xA1, 0x01,  // Collection (Application)
        0x85, 0x02,  //   Report ID 2
        0x05, 0x07,  //   Usage Page (Keyboard/Keypad)
        0x19, 0xE0,  //   Usage Minimum (Left Control)
        0x29, 0xE7,  //   Usage Maximum (Right GUI)
        0x15, 0x00,  //   Logical Minimum 0
        0x25, 0x01,  //   Logical Maximum 1
        0x75, 0x01,  //   Report Size 1
        0x95, 0x08,  //   Report Count 8
        0x81, 0x02,  //   Input (Data, Variable, Absolute): modifiers
        0x19, 0x00,  //   Usage Minimum 0
        0x29, 0x9F,  //   Usage Maximum 0x9F
        0x95, 0xA0,  //   Report Count 160
        0x81, 0x02,  //   Input (Data, Variable, Absolute): key bitmap
        0x05, 0x08,  //   Usage Page (LEDs)
        0x19, 0x01,  //   Usage Minimum (Num Lock)
        0x29, 0x05,  //   Usage Maximum (Kana)
        0x95, 0x05,  //   Report Count 5
        0x91, 0x02,  //   Output (Data, Variable, Absolute): LEDs
        0x95, 0x03,  //   Report Count 3
        0x91, 0x01,  //   Output (Constant): padding
        0xC0,        // End Collection

        // (3) Consumer control: media keys and the device's event codes.
        0x05, 0x0C,  // Usage Page (Consumer)
        0x09, 0x01,  // Usage (Consumer Control)
        0xA1, 0x01,  // Collection (Application)
    };
    AppendConsumerEvent(d, 3);
    Append(d, {0xC0});

    // (4) The vendor command channel.
    Append(d, {
        0x06, 0x1C, 0xFF,  // Usage Page (vendor 0xFF1C)
        0x09, 0x92,        // Usage 0x92
        0xA1, 0x01,        // Collection (Application)
    });
    AppendCommandReports(d);
    Append(d, {0xC0});
    return d;
}

Bytes HeadsetDescriptor() {
    Bytes d = {
        0x05, 0x0C,  // Usage Page (Consumer)
        0x09, 0x01,  // Usage (Consumer Control)
        0xA1, 0x01,  // Collection (Application)
    };
    AppendConsumerEvent(d, 1);
    Append(d, {
        0x06, 0x1C, 0xFF,  //   Usage Page (vendor 0xFF1C): the command frames
    });
    AppendCommandReports(d);
    Append(d, {0xC0});
    return d;
}

} // namespace holta::sim
