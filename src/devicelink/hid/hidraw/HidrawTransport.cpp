/*
 * Lists and opens HID interfaces through hidraw nodes, reading each node's identity and report
 * descriptor from sysfs through SysfsHidraw. Enumerate turns every top-level collection of a
 * node's descriptor into a path of its own. Open, IsPresent and CurrentInstance parse such a path
 * back into a node name, then check that sysfs still shows the path's vendor, product and
 * interface and a collection with the path's number. Open reads sysfs once more after opening the
 * node. A mutex guards the set of open failures already logged and the udev monitor that
 * ChangeEventFd creates and DrainChangeEvents empties.
 */
#include "devicelink/hid/hidraw/HidrawTransport.h"

#include "devicelink/Log.h"
#include "devicelink/hid/PathInfo.h"
#include "devicelink/hid/hidraw/HidrawStream.h"
#include "devicelink/hid/hidraw/UdevMonitor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace holta::hid {

namespace {

// O_NONBLOCK is set in every case, so reads and writes depend on the stream's poll-based waits,
// and O_CLOEXEC keeps the descriptor out of child processes.
int OpenFlags(HidAccess access) {
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (access.read && access.write) {
        flags |= O_RDWR;
    } else if (access.read) {
        flags |= O_RDONLY;
    } else if (access.write) {
        flags |= O_WRONLY;
    } else {
        // A presence check needs neither right, so it works without the udev rule too.
        flags |= O_PATH;
    }
    // The node is shared with other programs either way: hidraw has no exclusive open.
    return flags;
}

struct FoundCollection {
    ReportDescriptor descriptor;
    std::size_t index = 0;
};

// The top-level collection of the node's descriptor that the path numbers.
std::optional<FoundCollection> FindCollection(const HidrawNodeIdentity& node, const std::string& path) {
    // The descriptor is parsed from the snapshot passed in, so the collection is checked against
    // what sysfs shows at this call.
    auto descriptor = ParseReportDescriptor(node.descriptor);
    if (!descriptor) {
        return std::nullopt;
    }
    const std::size_t count = descriptor->collections.size();
    // Numbers are compared, not indices: CollectionNumber maps an index and the total count to the
    // number a path carries, so each index is tried in turn, and a number that no index produces
    // gives nothing.
    const std::uint16_t wanted = PathCollection(path);
    for (std::size_t index = 0; index < count; ++index) {
        if (CollectionNumber(index, count) == wanted) {
            // The parsed descriptor moves into the result, so Open can hand it to the connection
            // without parsing it again.
            return FoundCollection{std::move(*descriptor), index};
        }
    }
    return std::nullopt;
}

// The default opener: returns -1 with errno set on failure, as NodeOpener requires.
int OpenNode(const std::string& node, int flags) { return ::open(node.c_str(), flags); }

} // namespace

HidrawTransport::HidrawTransport() : HidrawTransport(Options{}) {}

// m_sysfs may read m_options.sysRoot here because m_options is declared first and so is already
// moved in.
HidrawTransport::HidrawTransport(Options options) : m_options(std::move(options)), m_sysfs(m_options.sysRoot) {
    // An empty opener falls back to open(2), so Open never calls an empty std::function.
    if (!m_options.opener) {
        m_options.opener = OpenNode;
    }
}

HidrawTransport::~HidrawTransport() = default;

bool HidrawTransport::Enumerate(std::vector<HidInterface>& out) {
    out.clear();
    // A failed listing returns false with out already cleared; a machine without a hidraw class
    // gives an empty list and true.
    const auto nodes = m_sysfs.ListNodes();
    if (!nodes) {
        return false;
    }
    for (const std::string& name : *nodes) {
        const auto node = m_sysfs.ReadNode(name, true);
        if (!node) {
            continue;   // gone while listing, or not a HID device we can identify
        }
        const auto descriptor = ParseReportDescriptor(node->descriptor);
        if (!descriptor) {
            link::LogDebug("hidraw: " + name + ": report descriptor not usable, node skipped");
            continue;
        }
        const std::size_t count = descriptor->collections.size();
        // A node whose descriptor has three top-level collections gives three entries with the
        // same ids, instance and node, which differ only in collectionNumber and the path suffix.
        for (std::size_t index = 0; index < count; ++index) {
            HidInterface entry;
            entry.vendorId = node->vendorId;
            entry.productId = node->productId;
            entry.interfaceNumber = node->interfaceNumber;
            entry.collectionNumber = CollectionNumber(index, count);
            entry.instance = node->instance;
            entry.path = m_options.devRoot + "/" + name +
                         MakePathSuffix(entry.vendorId, entry.productId, entry.interfaceNumber, entry.collectionNumber);
            out.push_back(std::move(entry));
        }
    }
    return true;
}

// Only a node part made of devRoot, a slash and a valid hidraw name gives a result: with devRoot
// "/dev", "/dev/hidraw3" gives "hidraw3", while "/dev/sda", "/dev/x/hidraw3" or "/tmp/hidraw3"
// give empty.
std::string HidrawTransport::NodeName(const std::string& path) const {
    const std::string_view node = PathNode(path);
    const std::string prefix = m_options.devRoot + "/";
    if (!node.starts_with(prefix)) {
        return {};
    }
    const std::string_view name = node.substr(prefix.size());
    return IsHidrawNodeName(name) ? std::string(name) : std::string();
}

// The instance is not compared, so the same model plugged in again onto the node still matches.
bool HidrawTransport::SameDevice(const HidrawNodeIdentity& node, const std::string& path) {
    return node.vendorId == PathVendorId(path) && node.productId == PathProductId(path) &&
           node.interfaceNumber == PathInterface(path);
}

void HidrawTransport::ReportOpenFailure(const std::string& node, int errorCode) {
    {
        std::lock_guard lock(m_mutex);
        // insert returns false for a node that is already in the set, so failures on that node are
        // logged once, until a successful Open erases the entry.
        if (!m_reportedNodes.insert(node).second) {
            return;   // discovery retries every pass; one line per node is enough
        }
    }
    std::string line = "hidraw: cannot open " + node + ": " + std::strerror(errorCode);
    if (errorCode == EACCES || errorCode == EPERM) {
        line += " (no access to the node: is the udev rule for these devices installed?)";
    }
    link::LogWarning(line);
}

std::unique_ptr<HidConnection> HidrawTransport::Open(const std::string& path, HidAccess access) {
    const std::string name = NodeName(path);
    if (name.empty()) {
        return nullptr;
    }
    // The identity and the descriptor come from one read, so the collection check and the NodeInfo
    // below agree.
    const auto before = m_sysfs.ReadNode(name, true);
    if (!before || !SameDevice(*before, path)) {
        return nullptr;
    }
    auto found = FindCollection(*before, path);
    if (!found) {
        return nullptr;
    }

    const std::string node = m_options.devRoot + "/" + name;
    const int fd = m_options.opener(node, OpenFlags(access));
    if (fd < 0) {
        // errno is read straight after the opener, before any other call can overwrite it.
        ReportOpenFailure(node, errno);
        return nullptr;
    }
    // The stream owns the descriptor from here, so each early return below closes it along with
    // the stream.
    auto stream = std::make_unique<HidrawStream>(fd, node);
    // The device may have been replaced between reading sysfs and opening.
    const auto after = m_sysfs.ReadNode(name, false);
    if (!after || !SameDevice(*after, path)) {
        return nullptr;
    }
    {
        std::lock_guard lock(m_mutex);
        // After a successful open the node may be reported again if it fails later.
        m_reportedNodes.erase(node);
    }

    NodeInfo info;
    info.vendorId = before->vendorId;
    info.productId = before->productId;
    info.version = before->version;
    info.interfaceNumber = before->interfaceNumber;
    info.descriptor = std::move(found->descriptor);
    // found->index is the collection's position in the descriptor, not the number in the path.
    return std::make_unique<HidConnection>(std::move(stream), std::move(info), found->index);
}

bool HidrawTransport::IsPresent(const std::string& path) { return CurrentInstance(path).has_value(); }

std::optional<std::string> HidrawTransport::CurrentInstance(const std::string& path) {
    const std::string name = NodeName(path);
    if (name.empty()) {
        return std::nullopt;
    }
    const auto node = m_sysfs.ReadNode(name, true);
    if (!node || !SameDevice(*node, path) || !FindCollection(*node, path)) {
        return std::nullopt;
    }
    return node->instance;
}

int HidrawTransport::ChangeEventFd() {
    std::lock_guard lock(m_mutex);
    // Creation is tried only once: after a failure, every later call returns -1 and device changes
    // are found only by polling.
    if (!m_monitorTried) {
        m_monitorTried = true;
        std::error_code ec;
        // The error_code overload is used, so an error while checking counts as absent and nothing
        // throws.
        if (std::filesystem::exists(m_options.udevControl, ec)) {
            m_monitor = UdevMonitor::Create("hidraw");
        }
        if (!m_monitor) {
            link::LogDebug("hidraw: no udev monitor; device changes are found by polling");
        }
    }
    return m_monitor ? m_monitor->Fd() : -1;
}

void HidrawTransport::DrainChangeEvents() {
    std::lock_guard lock(m_mutex);
    if (m_monitor) {
        m_monitor->Drain();
    }
}

} // namespace holta::hid
