/*
 * Exercises the hidraw transport against a fake sysfs tree in a temporary folder, with socket
 * pairs standing in for device nodes. SysfsFixture writes the folders, attribute files and
 * symlinks that the transport reads when it lists nodes or checks presence. SocketNodes is
 * installed as the transport's node opener, so each open is recorded with its node and flags and
 * returns one end of a SOCK_SEQPACKET pair, while the test keeps the other end as the device.
 * HidrawTest adds two interfaces of one keyboard in SetUp and builds transport options that point
 * at that tree. The last two tests drive HidrawStream directly on a bare socket pair.
 */
#include "devicelink/Log.h"
#include "devicelink/hid/HidDevice.h"
#include "devicelink/hid/PathInfo.h"
#include "devicelink/hid/hidraw/HidrawStream.h"
#include "devicelink/hid/hidraw/HidrawTransport.h"
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "sim/SimTransport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace holta::hid {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Interface 0 of a keyboard: one boot keyboard collection, no report IDs.
const Bytes kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x06, 0x75, 0x08,
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x19, 0x00, 0x2A, 0xFF, 0x00, 0x81, 0x00, 0xC0,
};

// Interface 1: system control (ID 1), consumer control (ID 3), vendor commands (ID 4).
const Bytes kKeyboardFunctions = {
    0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x01, 0x19, 0x81, 0x29, 0x83, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05, 0x81, 0x01, 0xC0,
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x15, 0x00, 0x26, 0xFF, 0xFF, 0x19, 0x00, 0x2A,
    0xFF, 0xFF, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0,
    0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, 0x04, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
    0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x09, 0x02, 0x91, 0x02, 0xC0,
};

// Input to SysfsFixture::AddNode; the defaults give the keyboard identity most tests use. name
// must be "hidraw" followed by the node number, because AddNode writes name.substr(6) into the dev
// file: "hidraw10" gives "10".
struct NodeConfig {
    std::string name;          // "hidraw1"
    std::uint16_t vendorId = 0x320F;
    std::uint16_t productId = 0x5055;
    std::uint16_t interfaceNumber = 0;
    Bytes descriptor;
    std::string usbPort = "1-4";
    // When false, AddNode writes no uevent file, so the HID folder has no HID_ID line;
    // EnumeratesEveryCollectionOfEveryNode expects such a node to be left out.
    bool withUevent = true;
};

// A sysfs tree laid out as the kernel does for USB HID devices:
//   devices/pci0000:00/0000:00:14.0/usb1/<port>/                 USB device (bcdDevice)
//     <port>:1.<if>/                                             USB interface (bInterfaceNumber)
//       0003:VVVV:PPPP.NNNN/                                     HID device (uevent, report_descriptor)
//         hidraw/<node>/device -> ../../../0003:VVVV:PPPP.NNNN
//   class/hidraw/<node> -> ../../devices/.../hidraw/<node>
class SysfsFixture {
public:
    // mkdtemp fills in the X's of the local buffer in place. A failure is only a non-fatal
    // expectation, so a fallback root is kept and the test goes on. The class and dev folders are
    // made up front, so the transport finds an empty but existing tree before any AddNode.
    SysfsFixture() {
        char pattern[] = "/tmp/holta-hidraw-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_root = made != nullptr ? made : "/tmp/holta-hidraw-failed";
        fs::create_directories(SysRoot() + "/class/hidraw");
        fs::create_directories(DevRoot());
    }
    // Removes the whole tree through the error_code overload, so a failure cannot throw out of a
    // destructor.
    ~SysfsFixture() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    SysfsFixture(const SysfsFixture&) = delete;
    SysfsFixture& operator=(const SysfsFixture&) = delete;

    std::string SysRoot() const { return m_root + "/sys"; }
    std::string DevRoot() const { return m_root + "/dev"; }

    // Builds one node in the layout drawn above: the USB device and interface folders, the HID
    // folder with its uevent and report_descriptor files, the node folder with its dev file, and
    // the two relative symlinks.
    void AddNode(const NodeConfig& config) {
        char hidName[32];
        // The sequence is pre-incremented, so the first call gives "0003:320F:5055.0001" for the
        // defaults. Every later call gets a new suffix, even when name, IDs and port repeat after
        // RemoveNode.
        std::snprintf(hidName, sizeof hidName, "0003:%04X:%04X.%04X", config.vendorId, config.productId, ++m_sequence);
        const std::string usbDevice = "devices/pci0000:00/0000:00:14.0/usb1/" + config.usbPort;
        // Nodes on the same usbPort share the USB device folder and differ by interface folder:
        // port "1-4" with interface 1 gives "1-4/1-4:1.1".
        const std::string usbInterface = usbDevice + "/" + config.usbPort + ":1." + std::to_string(config.interfaceNumber);
        const std::string hidDevice = usbInterface + "/" + hidName;
        const std::string nodeDir = hidDevice + "/hidraw/" + config.name;
        const fs::path sys = SysRoot();
        // One call creates every folder down to the node folder, so each Write below already has
        // its parent in place.
        fs::create_directories(sys / nodeDir);

        // Every node on a port rewrites the same bcdDevice file with the same text;
        // OpenDescribesTheCollectionOfThePath reads it back as version 0x0102.
        Write(sys / usbDevice / "bcdDevice", "0102\n");
        char number[8];
        // Two lower-case hex digits and a newline, so interface 1 gives "01\n"; even 0xFFFF, as
        // "ffff\n", fits the eight-byte buffer.
        std::snprintf(number, sizeof number, "%02x\n", config.interfaceNumber);
        Write(sys / usbInterface / "bInterfaceNumber", number);
        if (config.withUevent) {
            char uevent[160];
            // HID_ID pads vendor and product to eight upper-case hex digits, and HID_PHYS ends in
            // the interface number in decimal.
            std::snprintf(uevent, sizeof uevent,
                          "DRIVER=hid-generic\nHID_ID=0003:%08X:%08X\nHID_NAME=Test Keyboard\nHID_PHYS=usb-0000:00:14.0-4/input%u\n",
                          config.vendorId, config.productId, config.interfaceNumber);
            Write(sys / hidDevice / "uevent", uevent);
        }
        // The descriptor goes in as raw bytes; Write opens the file in binary mode, so nothing is
        // translated.
        Write(sys / hidDevice / "report_descriptor", std::string(config.descriptor.begin(), config.descriptor.end()));
        // The text after the colon is the node number taken from the name.
        Write(sys / nodeDir / "dev", "240:" + config.name.substr(6) + "\n");
        // Resolved from the node folder, three levels up is the interface folder, so the link
        // points at the HID folder the node sits under.
        fs::create_directory_symlink(fs::path("../../..") / hidName, sys / nodeDir / "device");
        // Resolved from class/hidraw, two levels up is the sys root, so the class entry points at
        // the node folder under devices.
        fs::create_directory_symlink(fs::path("../..") / nodeDir, sys / "class/hidraw" / config.name);
        // Kept so that RemoveNode can delete this node's interface folder; the USB device folder
        // and the port's other interfaces are not recorded.
        m_interfacePaths[config.name] = sys / usbInterface;
    }

    // Unplugs a node: its class link and its interface's folders disappear.
    void RemoveNode(const std::string& name) {
        // The class link goes first, then the interface folder with the HID and node folders
        // beneath it. The USB device folder and its bcdDevice stay, so a later AddNode on the same
        // port reuses them.
        fs::remove(fs::path(SysRoot()) / "class/hidraw" / name);
        fs::remove_all(m_interfacePaths[name]);
        m_interfacePaths.erase(name);
    }

private:
    // Replaces the file's contents, because std::ofstream truncates by default.
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::string m_root;
    // Counts AddNode calls over the fixture's life, so each HID folder name differs from the ones
    // before it.
    int m_sequence = 0;
    // Maps a node name to its USB interface folder; AddNode fills it and RemoveNode erases the
    // entry.
    std::map<std::string, fs::path> m_interfacePaths;
};

// Stands a SOCK_SEQPACKET socket pair in for each opened node: the transport
// gets one end, the test keeps the other as the device side.
class SocketNodes {
public:
    // The returned opener captures this, so a SocketNodes must outlive every transport it is
    // given; HidrawTest keeps it as a member and makes transports inside test bodies. Each call is
    // recorded under the mutex before anything else, so OpenCount counts failed attempts too.
    HidrawTransport::NodeOpener Opener() {
        return [this](const std::string& node, int flags) {
            std::lock_guard lock(m_mutex);
            m_opens.push_back({node, flags});
            // With a failure code set, no socket is made: errno is set and -1 returned, as a
            // failing open would.
            if (m_failWith != 0) {
                errno = m_failWith;
                return -1;
            }
            int fds[2];
            if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
                return -1;
            }
            // The device end is held in a UniqueFd for the life of SocketNodes; only the other end
            // is handed to the caller.
            m_deviceEnds.emplace_back(fds[1]);
            return fds[0];
        };
    }

    // Zero, the initial value, lets opens succeed again.
    void FailWith(int errorCode) { m_failWith = errorCode; }
    // These getters read without the mutex. LastFlags and LastNode need at least one recorded
    // open, and Device and CloseDevice need at least one successful open.
    std::size_t OpenCount() const { return m_opens.size(); }
    int LastFlags() const { return m_opens.back().second; }
    const std::string& LastNode() const { return m_opens.back().first; }
    // The device side of the most recent open.
    int Device() const { return m_deviceEnds.back().Get(); }
    // Closing the kept end lets the transport's end see the peer hang up: reads get end of stream
    // and writes fail.
    void CloseDevice() { m_deviceEnds.back().Reset(); }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, int>> m_opens;
    std::vector<UniqueFd> m_deviceEnds;
    int m_failWith = 0;
};

// One send is one SOCK_SEQPACKET message, which the stream reads back as one whole report.
// MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE. The ASSERT leaves only
// this helper, not the calling test.
void Send(int fd, const Bytes& report) {
    ASSERT_EQ(::send(fd, report.data(), report.size(), MSG_NOSIGNAL), static_cast<ssize_t>(report.size()));
}

class HidrawTest : public ::testing::Test {
protected:
    // Two interfaces of one keyboard on the default port: hidraw0 has a single collection and no
    // report IDs, and hidraw1 has three collections using IDs 1, 3 and 4.
    void SetUp() override {
        m_fixture.AddNode({.name = "hidraw0", .interfaceNumber = 0, .descriptor = kBootKeyboard});
        m_fixture.AddNode({.name = "hidraw1", .interfaceNumber = 1, .descriptor = kKeyboardFunctions});
    }

    HidrawTransport::Options Options() {
        HidrawTransport::Options options;
        options.sysRoot = m_fixture.SysRoot();
        options.devRoot = m_fixture.DevRoot();
        // Nothing is created at this path, so the transport has no udev monitor;
        // NoUdevMeansNoChangeDescriptor relies on that.
        options.udevControl = m_fixture.SysRoot() + "/no-udev-here";
        // The recording opener replaces real opens, so no file under devRoot has to exist.
        options.opener = m_nodes.Opener();
        return options;
    }

    // Builds the path the transport is expected to report. For hidraw1, interface 1 and collection
    // 1 it gives the literal checked in EnumeratesEveryCollectionOfEveryNode.
    std::string PathOf(const std::string& node, std::uint16_t vid, std::uint16_t pid, std::uint16_t mi,
                       std::uint16_t col) {
        return m_fixture.DevRoot() + "/" + node + MakePathSuffix(vid, pid, mi, col);
    }

    SysfsFixture m_fixture;
    SocketNodes m_nodes;
};

TEST_F(HidrawTest, EnumeratesEveryCollectionOfEveryNode) {
    // hidraw10 sorts after hidraw2; hidraw2 has an unusable descriptor and
    // hidraw3 no HID identity, so both are left out.
    m_fixture.AddNode({.name = "hidraw10", .vendorId = 0x1234, .productId = 0xABCD, .interfaceNumber = 2,
                       .descriptor = kBootKeyboard, .usbPort = "1-5"});
    m_fixture.AddNode({.name = "hidraw2", .interfaceNumber = 2, .descriptor = {0xA1, 0x01}, .usbPort = "1-6"});
    m_fixture.AddNode({.name = "hidraw3", .descriptor = kBootKeyboard, .usbPort = "1-7", .withUevent = false});

    HidrawTransport transport(Options());
    std::vector<HidInterface> list;
    ASSERT_TRUE(transport.Enumerate(list));

    struct Expected {
        std::string node;
        std::uint16_t vid, pid, mi, col;
    };
    // A node with one collection is numbered 0. hidraw1's three collections are numbered 1 to 3 in
    // descriptor order, each a separate entry on the same node.
    const Expected expected[] = {
        {"hidraw0", 0x320F, 0x5055, 0, 0},  {"hidraw1", 0x320F, 0x5055, 1, 1},  {"hidraw1", 0x320F, 0x5055, 1, 2},
        {"hidraw1", 0x320F, 0x5055, 1, 3},  {"hidraw10", 0x1234, 0xABCD, 2, 0},
    };
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        EXPECT_EQ(list[i].path, PathOf(e.node, e.vid, e.pid, e.mi, e.col));
        EXPECT_EQ(list[i].vendorId, e.vid);
        EXPECT_EQ(list[i].productId, e.pid);
        EXPECT_EQ(list[i].interfaceNumber, e.mi);
        EXPECT_EQ(list[i].collectionNumber, e.col);
        // The path carries the identity for the helpers that read it back.
        EXPECT_EQ(PathInterface(list[i].path), e.mi);
        EXPECT_EQ(PathCollection(list[i].path), e.col);
    }
    // Hex in the suffix is lower case, and mi and col take two digits each.
    EXPECT_EQ(list[1].path, m_fixture.DevRoot() + "/hidraw1?vid_320f&pid_5055&mi_01&col01");
    EXPECT_EQ(m_nodes.OpenCount(), 0u);   // listing opens nothing
}

TEST_F(HidrawTest, MachineWithoutHidrawListsNothing) {
    HidrawTransport::Options options = Options();
    options.sysRoot = m_fixture.SysRoot() + "/missing";
    HidrawTransport transport(options);
    // Pre-filled with one entry, so the test shows that Enumerate clears the list and still
    // reports success when the class folder is missing.
    std::vector<HidInterface> list{HidInterface{}};
    EXPECT_TRUE(transport.Enumerate(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(HidrawTest, OpenDescribesTheCollectionOfThePath) {
    HidrawTransport transport(Options());
    // Collection 3 of hidraw1 is the vendor collection with report ID 4. The default HidAccess
    // opens read-write, as the flags check shows.
    auto connection = transport.Open(PathOf("hidraw1", 0x320F, 0x5055, 1, 3), HidAccess{});
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(m_nodes.LastNode(), m_fixture.DevRoot() + "/hidraw1");
    EXPECT_EQ(m_nodes.LastFlags(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    EXPECT_EQ(connection->Caps().usagePage, 0xFF1C);
    EXPECT_EQ(connection->Caps().usage, 0x92);
    // Both lengths count the report ID byte in front of the collection's data.
    EXPECT_EQ(connection->Caps().inputReportLength, 64u);
    EXPECT_EQ(connection->Caps().outputReportLength, 64u);
    EXPECT_EQ(connection->CollectionNumber(), 3);
    EXPECT_EQ(connection->Node().vendorId, 0x320F);
    EXPECT_EQ(connection->Node().productId, 0x5055);
    EXPECT_EQ(connection->Node().interfaceNumber, 1);
    // Read from the bcdDevice file that AddNode writes for the port.
    EXPECT_EQ(connection->Node().version, 0x0102);

    const struct {
        HidAccess access;
        int flags;
    } modes[] = {
        {{.read = true, .write = false}, O_RDONLY},
        {{.read = false, .write = true}, O_WRONLY},
        {{.read = false, .write = false}, O_PATH},
    };
    // Each returned connection is dropped at once, because only the flags recorded by the opener
    // matter here. Access with neither read nor write opens with O_PATH.
    for (const auto& m : modes) {
        ASSERT_NE(transport.Open(PathOf("hidraw0", 0x320F, 0x5055, 0, 0), m.access), nullptr);
        EXPECT_EQ(m_nodes.LastFlags(), m.flags | O_CLOEXEC | O_NONBLOCK);
    }
}

TEST_F(HidrawTest, OpenRefusesPathsThatDoNotNameAPresentCollection) {
    HidrawTransport transport(Options());
    const std::string dev = m_fixture.DevRoot();
    const std::string suffix = MakePathSuffix(0x320F, 0x5055, 1, 1);
    // Each case is refused by both Open and IsPresent, and none reaches the opener. The cases are
    // a collection beyond the descriptor, an identity that does not match the node, a name with no
    // node, a folder other than devRoot, a path through "..", a non-hidraw name and the empty
    // string.
    const std::string cases[] = {
        PathOf("hidraw1", 0x320F, 0x5055, 1, 4),   // no fourth collection
        PathOf("hidraw1", 0x320F, 0x5056, 1, 1),   // other product
        PathOf("hidraw1", 0x320F, 0x5055, 0, 1),   // other interface
        PathOf("hidraw0", 0x320F, 0x5055, 0, 1),   // single collection is numbered 0
        PathOf("hidraw7", 0x320F, 0x5055, 1, 1),   // no such node
        "/etc/hidraw1" + suffix,                   // outside the device folder
        dev + "/hidraw1/../hidraw1" + suffix,
        dev + "/input1" + suffix,
        "",
    };
    for (const std::string& path : cases) {
        EXPECT_EQ(transport.Open(path, HidAccess{}), nullptr) << path;
        EXPECT_FALSE(transport.IsPresent(path)) << path;
    }
    EXPECT_EQ(m_nodes.OpenCount(), 0u);
}

TEST_F(HidrawTest, PresenceFollowsTheDeviceNotTheNodeName) {
    HidrawTransport transport(Options());
    const std::string path = PathOf("hidraw1", 0x320F, 0x5055, 1, 2);
    // Checked while hidraw1 still has the keyboard's identity.
    EXPECT_TRUE(transport.IsPresent(path));

    m_fixture.RemoveNode("hidraw1");
    EXPECT_FALSE(transport.IsPresent(path));
    EXPECT_EQ(transport.Open(path, HidAccess{}), nullptr);

    // Another device plugged in gets the same node name.
    m_fixture.AddNode({.name = "hidraw1", .vendorId = 0x046D, .productId = 0xC077, .interfaceNumber = 1,
                       .descriptor = kKeyboardFunctions, .usbPort = "1-9"});
    // Same node name but a different vendor and product: the path's identity no longer matches, so
    // it is absent.
    EXPECT_FALSE(transport.IsPresent(path));
    EXPECT_EQ(transport.Open(path, HidAccess{}), nullptr);

    // The same device back again is present, as a new plug-in of it.
    const auto before = transport.CurrentInstance(PathOf("hidraw0", 0x320F, 0x5055, 0, 0));
    m_fixture.RemoveNode("hidraw1");
    m_fixture.AddNode({.name = "hidraw1", .interfaceNumber = 1, .descriptor = kKeyboardFunctions});
    EXPECT_TRUE(transport.IsPresent(path));
    const auto first = transport.CurrentInstance(path);
    ASSERT_TRUE(first.has_value());
    m_fixture.RemoveNode("hidraw1");
    m_fixture.AddNode({.name = "hidraw1", .interfaceNumber = 1, .descriptor = kKeyboardFunctions});
    const auto second = transport.CurrentInstance(path);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second) << "a node name reused by the same device is a new plug-in";
    EXPECT_EQ(transport.CurrentInstance(PathOf("hidraw0", 0x320F, 0x5055, 0, 0)), before)
        << "the other interface stayed";

    std::vector<HidInterface> list;
    ASSERT_TRUE(transport.Enumerate(list));
    // Each listed entry carries the instance that CurrentInstance reports for its path at that
    // moment.
    for (const HidInterface& entry : list) {
        EXPECT_EQ(entry.instance, transport.CurrentInstance(entry.path)) << entry.path;
    }
}

// Discovery over hidraw: the keyboard is unplugged and plugged in again
// between two passes and gets the same node. The page's records are closed
// and opened on the new node.
TEST_F(HidrawTest, QuickReplugOnTheSameNodeReopensThePage) {
    // hidraw1 is rebuilt with the simulator's descriptor before the transport and the discovery
    // objects are made.
    m_fixture.RemoveNode("hidraw1");
    m_fixture.AddNode({.name = "hidraw1", .interfaceNumber = 1, .descriptor = sim::KeyboardFunctionDescriptor()});
    HidrawTransport transport(Options());
    link::InterfaceSlotList slots;
    // DeviceManager and Discovery share the transport and slot list. CreateStartupPages runs
    // before the first discovery pass, whose page for slot 0 is then expected to be connected.
    link::DeviceManager manager(transport, slots);
    manager.CreateStartupPages();
    link::Discovery discovery(transport, slots, manager);
    EXPECT_TRUE(discovery.RunOnce());
    link::DevicePageRecord* page = manager.PageForSlot(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->channel.IsConnected());
    // Device() returns the newest device end, which changes once the new node is opened, so the
    // old end is kept through a duplicate descriptor.
    const int oldDevice = ::dup(m_nodes.Device());
    ASSERT_GE(oldDevice, 0);
    UniqueFd oldEnd(oldDevice);
    // Open count before the second pass, used to show that the pass opened the new node.
    const std::size_t opens = m_nodes.OpenCount();

    m_fixture.RemoveNode("hidraw1");
    m_fixture.AddNode({.name = "hidraw1", .interfaceNumber = 1, .descriptor = sim::KeyboardFunctionDescriptor()});
    EXPECT_TRUE(discovery.RunOnce());

    EXPECT_GT(m_nodes.OpenCount(), opens) << "the new node was opened";
    EXPECT_TRUE(page->channel.IsConnected());
    EXPECT_EQ(manager.PageForSlot(0), page);
    // The page let go of the old node: its device side sees the end.
    Bytes buffer(64);
    // A SOCK_SEQPACKET recv returns 0 once the peer has closed and nothing is queued. MSG_DONTWAIT
    // makes a still-open peer fail at once instead of blocking.
    EXPECT_EQ(::recv(oldEnd.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT), 0);
    // And its command record writes to the new one.
    Bytes frame(64, 0);
    frame[0] = 0x04;
    frame[3] = 0x01;
    std::size_t written = 0;
    // Only the newest device end is read below, so receiving all 64 bytes there shows that the
    // command record writes to the new node.
    ASSERT_TRUE(page->channel.Wired().WriteReport(frame, &written, 1000));
    EXPECT_EQ(::recv(m_nodes.Device(), buffer.data(), buffer.size(), MSG_DONTWAIT), 64);
}

TEST_F(HidrawTest, ReadsOnlyReportsOfTheCollection) {
    HidrawTransport transport(Options());
    HidDevice device;
    // Collection 2 of hidraw1 is the consumer collection, so only reports with ID 3 reach this
    // reader.
    ASSERT_TRUE(device.Open(transport, PathOf("hidraw1", 0x320F, 0x5055, 1, 2)));   // consumer, ID 3

    Bytes command(64, 0x00);
    command[0] = 0x04;
    Send(m_nodes.Device(), command);           // vendor collection's report
    Send(m_nodes.Device(), {0x01, 0x02});      // system control's report
    // The two reports queued before this one are read and dropped by the transport, so the first
    // read returns this one.
    Send(m_nodes.Device(), {0x03, 0x23, 0x11});

    // inputReportLength is 3 here: the ID byte plus one 16-bit slot.
    Bytes buffer(device.Caps().inputReportLength);
    std::size_t got = 0;
    ASSERT_TRUE(device.ReadReport(buffer, &got, 1000));
    ASSERT_EQ(got, 3u);
    EXPECT_EQ(buffer[0], 0x03);
    ASSERT_TRUE(device.UnpackReport(std::span(buffer).first(got)));
    // The slot's two bytes are little-endian: 0x23 then 0x11 give usage 0x1123.
    EXPECT_EQ(FirstUsage(device.Elements()), 0x1123);
}

TEST_F(HidrawTest, ReportsOfANodeWithoutIdsGetAZeroIdByte) {
    HidrawTransport transport(Options());
    auto connection = transport.Open(PathOf("hidraw0", 0x320F, 0x5055, 0, 0), HidAccess{});
    ASSERT_NE(connection, nullptr);
    // Eight bytes with no ID byte, as a node without report IDs sends them.
    Send(m_nodes.Device(), {0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
    // Pre-filled with 0xEE so that a byte the read did not write would show. The comparison below
    // implies a length of 9: the eight data bytes plus the ID byte.
    Bytes buffer(connection->Caps().inputReportLength, 0xEE);
    const IoResult r = connection->Read(buffer, 1000);
    ASSERT_EQ(r.status, IoStatus::Ok);
    // The transport puts a zero ID byte in front, so 8 bytes sent read back as 9.
    EXPECT_EQ(r.bytes, 9u);
    EXPECT_EQ(buffer, (Bytes{0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(HidrawTest, WritesOnlyReportsOfTheCollection) {
    HidrawTransport transport(Options());
    auto connection = transport.Open(PathOf("hidraw1", 0x320F, 0x5055, 1, 3), HidAccess{});   // vendor, ID 4
    ASSERT_NE(connection, nullptr);

    Bytes foreign(64, 0x55);
    foreign[0] = 0x03;
    // ID 3 belongs to the consumer collection, so the write is refused with EINVAL before anything
    // is sent.
    const IoResult refused = connection->Write(foreign, 1000);
    EXPECT_EQ(refused.status, IoStatus::Error);
    EXPECT_EQ(refused.errorCode, EINVAL);

    Bytes ours(64, 0xA5);
    ours[0] = 0x04;
    const IoResult sent = connection->Write(ours, 1000);
    ASSERT_EQ(sent.status, IoStatus::Ok);
    EXPECT_EQ(sent.bytes, 64u);

    // Only our report reached the device.
    Bytes received(128);
    // The receive buffer is larger than the report, so an oversized message would show up as a
    // different count.
    const ssize_t n = ::recv(m_nodes.Device(), received.data(), received.size(), MSG_DONTWAIT);
    ASSERT_EQ(n, 64);
    received.resize(64);
    EXPECT_EQ(received, ours);
    // Nothing else is queued: the non-blocking recv fails instead of returning the refused report.
    EXPECT_LT(::recv(m_nodes.Device(), received.data(), received.size(), MSG_DONTWAIT), 0);
}

TEST_F(HidrawTest, ReadTimesOut) {
    HidrawTransport transport(Options());
    auto connection = transport.Open(PathOf("hidraw1", 0x320F, 0x5055, 1, 3), HidAccess{});
    ASSERT_NE(connection, nullptr);
    Bytes buffer(64);
    EXPECT_EQ(connection->Read(buffer, 30).status, IoStatus::Timeout);
    // A zero timeout checks once and returns Timeout when nothing is queued.
    EXPECT_EQ(connection->Read(buffer, 0).status, IoStatus::Timeout);
    // Reports of other collections do not extend the wait.
    Send(m_nodes.Device(), {0x03, 0x01, 0x04});
    // The ID 3 report is consumed and skipped, but the 30 ms limit still holds, so the read ends
    // in Timeout.
    EXPECT_EQ(connection->Read(buffer, 30).status, IoStatus::Timeout);
}

TEST_F(HidrawTest, CloseWakesAReadWaitingWithoutLimit) {
    HidrawTransport transport(Options());
    HidDevice device;
    ASSERT_TRUE(device.Open(transport, PathOf("hidraw1", 0x320F, 0x5055, 1, 3)));

    // result and got start at the opposite of their expected values, so the checks show that
    // ReadReport wrote both.
    bool result = true;
    std::thread reader([&] {
        Bytes buffer(64);
        std::size_t got = 1;
        result = device.ReadReport(buffer, &got, kInfiniteTimeout);
        EXPECT_EQ(got, 0u);
    });
    // Gives the reader time to block in its wait before Close.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device.Close();
    reader.join();   // would hang here if the wait were not cut short
    EXPECT_FALSE(result);
    EXPECT_EQ(device.LastFailure(), IoStatus::Cancelled);
}

TEST_F(HidrawTest, CancelIsStickyAndWinsOverQueuedReports) {
    HidrawTransport transport(Options());
    auto connection = transport.Open(PathOf("hidraw1", 0x320F, 0x5055, 1, 2), HidAccess{});
    ASSERT_NE(connection, nullptr);

    // Once cancelled, a connection stays cancelled: this read, a report queued later and a later
    // write all end in Cancelled.
    std::thread reader([&] {
        Bytes buffer(3);
        EXPECT_EQ(connection->Read(buffer, kInfiniteTimeout).status, IoStatus::Cancelled);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    connection->Cancel();
    reader.join();

    // Queued after the cancel, yet the next read still returns Cancelled, not this report.
    Send(m_nodes.Device(), {0x03, 0x01, 0x04});
    Bytes buffer(3);
    EXPECT_EQ(connection->Read(buffer, 1000).status, IoStatus::Cancelled);
    EXPECT_EQ(connection->Write(Bytes{0x03, 0x00, 0x00}, 1000).status, IoStatus::Cancelled);
}

TEST_F(HidrawTest, ClosedDeviceSideMeansDisconnected) {
    HidrawTransport transport(Options());
    auto connection = transport.Open(PathOf("hidraw1", 0x320F, 0x5055, 1, 3), HidAccess{});
    ASSERT_NE(connection, nullptr);

    // A report sent just before the device went is still delivered.
    Bytes last(64, 0x11);
    last[0] = 0x04;
    Send(m_nodes.Device(), last);
    m_nodes.CloseDevice();

    Bytes buffer(64);
    // The report queued before the close is delivered first.
    EXPECT_EQ(connection->Read(buffer, 1000).status, IoStatus::Ok);
    // With the queue empty and the peer gone, the read returns Disconnected instead of waiting,
    // even without a time limit.
    EXPECT_EQ(connection->Read(buffer, kInfiniteTimeout).status, IoStatus::Disconnected);
    // No SIGPIPE: the write just reports the loss.
    EXPECT_EQ(connection->Write(last, 1000).status, IoStatus::Disconnected);
}

TEST_F(HidrawTest, PermissionDeniedIsReportedOncePerNode) {
    std::vector<std::string> lines;
    std::mutex linesMutex;
    // The sink may be called from any thread, hence the mutex around the vector.
    link::SetLogSink([&](link::LogLevel, std::string_view line) {
        std::lock_guard lock(linesMutex);
        lines.emplace_back(line);
    });
    m_nodes.FailWith(EACCES);
    HidrawTransport transport(Options());
    const std::string path = PathOf("hidraw1", 0x320F, 0x5055, 1, 3);
    EXPECT_EQ(transport.Open(path, HidAccess{}), nullptr);
    EXPECT_EQ(transport.Open(path, HidAccess{}), nullptr);
    // Reset before any ASSERT can leave the test, so the sink never refers to these locals after
    // they are gone.
    link::SetLogSink({});

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(m_fixture.DevRoot() + "/hidraw1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Permission denied"), std::string::npos) << lines[0];
    // The message is a single line carrying the node path and the error text.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
}

TEST_F(HidrawTest, NoUdevMeansNoChangeDescriptor) {
    HidrawTransport transport(Options());
    // Without a monitor there is no descriptor to poll for change events.
    EXPECT_EQ(transport.ChangeEventFd(), -1);
    transport.DrainChangeEvents();   // harmless without a monitor
}

TEST(HidrawStream, ReadsWholeMessagesAndOwnsItsDescriptor) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    UniqueFd device(fds[1]);
    {
        // The stream takes ownership of fds[0]; only the device end is wrapped here.
        HidrawStream stream(fds[0], "pair");
        Send(device.Get(), {1, 2, 3, 4, 5});
        Send(device.Get(), {6});
        Bytes buffer(16);
        // Two sends are two messages: each Read returns one message, sized by that message and not
        // by the buffer.
        IoResult r = stream.Read(buffer, 1000);
        ASSERT_EQ(r.status, IoStatus::Ok);
        EXPECT_EQ(r.bytes, 5u);
        r = stream.Read(buffer, 1000);
        ASSERT_EQ(r.status, IoStatus::Ok);
        EXPECT_EQ(r.bytes, 1u);
        EXPECT_EQ(buffer[0], 6);
        // An empty buffer is an error, not a zero-byte success.
        EXPECT_EQ(stream.Read(std::span<std::uint8_t>{}, 0).status, IoStatus::Error);
    }
    // The stream closed its end: the device side sees the hang-up.
    std::uint8_t byte = 0;
    // The stream's destructor closed its end, so recv reports end of stream instead of EAGAIN.
    EXPECT_EQ(::recv(device.Get(), &byte, 1, MSG_DONTWAIT), 0);
}

// Both a blocked read and a blocked write of one stream return on one cancel.
TEST(HidrawStream, CancelReleasesAReaderAndAWriterTogether) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    UniqueFd device(fds[1]);
    HidrawStream stream(fds[0], "pair");
    const Bytes report(64, 0x42);
    // Fill the device side's queue so that the next write has to wait.
    int sent = 0;
    // Zero-timeout writes repeat until one is not Ok, which fills the socket buffer. The cap ends
    // the loop if the buffer never fills, and the ASSERT then fails.
    while (sent < 100000 && stream.Write(report, 0).status == IoStatus::Ok) {
        ++sent;
    }
    ASSERT_LT(sent, 100000);

    IoStatus readStatus = IoStatus::Ok;
    IoStatus writeStatus = IoStatus::Ok;
    std::thread reader([&] {
        Bytes buffer(64);
        // Nothing is ever sent from the device side, so this read blocks.
        readStatus = stream.Read(buffer, kInfiniteTimeout).status;
    });
    // The queue is full, so this write blocks.
    std::thread writer([&] { writeStatus = stream.Write(report, kInfiniteTimeout).status; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One Cancel must release both waits; otherwise the joins below would hang.
    stream.Cancel();
    reader.join();
    writer.join();
    EXPECT_EQ(readStatus, IoStatus::Cancelled);
    EXPECT_EQ(writeStatus, IoStatus::Cancelled);
}

} // namespace
} // namespace holta::hid
