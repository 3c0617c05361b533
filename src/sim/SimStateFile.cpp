/*
 * Keeps the simulated devices' writable memory between runs as a small text file. ChooseSimState
 * picks the path. SaveSimState copies each firmware's memory into a SimState, encodes it as one
 * hex line per device area and replaces the file atomically. LoadSimState reads the file, parses
 * it strictly and restores each device it names. The kDevices and kAreas tables drive both
 * encoding and parsing through member pointers, so a change to them changes the file format in
 * both directions.
 */
#include "sim/SimStateFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace holta::sim {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "holta-sim-state 1";
// Far above the real content (a few KB): a larger file is not ours.
constexpr std::size_t kMaxFileSize = 1U << 20;

// Ties a device kind to its word in the file and to its slot in SimState, so one loop can serve
// every device.
struct DeviceName {
    SimKind kind;
    std::string_view name;
    std::optional<SimMemory> SimState::*slot;
};
constexpr std::array kDevices{DeviceName{SimKind::Keyboard, "keyboard", &SimState::keyboard},
                              DeviceName{SimKind::Mouse, "mouse", &SimState::mouse},
                              DeviceName{SimKind::MousePad, "mousepad", &SimState::mousePad},
                              DeviceName{SimKind::Headset, "headset", &SimState::headset}};

// Ties an area word in the file to the SimMemory vector it stands for. Only the areas listed in
// kAreas are ever saved or loaded.
struct AreaName {
    std::string_view name;
    std::vector<std::uint8_t> SimMemory::*area;
};
constexpr std::array kAreas{AreaName{"settings", &SimMemory::settings},
                            AreaName{"keys", &SimMemory::keyTable}, AreaName{"macros", &SimMemory::macros},
                            AreaName{"colours", &SimMemory::keyColours},
                            AreaName{"recoil", &SimMemory::recoil}};

// Uppercase digits give -1, so only lowercase hex, as ToHex writes it, is accepted.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Two digits per byte, high digit first: "a7" gives 10 × 16 + 7 = 167. An odd length or any
// non-digit rejects the whole text.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// The next whitespace-separated word of `line`, consumed.
std::string_view Word(std::string_view& line) {
    // Only spaces separate words. For "keyboard keys 00ff" the first call returns "keyboard" and
    // leaves " keys 00ff". An empty or all-space rest returns an empty word and empties the line.
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    // find returns npos for the last word, and min turns that into the rest of the line.
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

std::optional<std::string> ReadSmallFile(const fs::path& file, std::string& error) {
    // O_NONBLOCK keeps open from hanging on a FIFO, which fstat then refuses as not a regular
    // file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file leaves `error` empty, which LoadSimState takes as a silent start from
        // factory memory.
        error = errno == ENOENT ? std::string() : std::string(std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > kMaxFileSize) {
        error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    } else {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        // Reads only the size fstat reported. A read that ends early, at end of file or on an
        // error other than EINTR, turns the result into an error rather than a partial text.
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (done == bytes.size()) {
            text = std::move(bytes);
        } else {
            error = "could not be read whole";
        }
    }
    ::close(fd);
    return text;
}

// write may accept only part of the text, so the loop resends the rest until all of it is out or a
// call fails.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Null also when the simulation holds no firmware of that kind. Both callers skip a null result.
std::shared_ptr<SimFirmware> FirmwareOf(const DefaultSimulation& simulation, SimKind kind) {
    switch (kind) {
    case SimKind::Keyboard:
        return simulation.keyboard;
    case SimKind::Mouse:
        return simulation.mouse;
    case SimKind::MousePad:
        return simulation.mousePad;
    case SimKind::Headset:
        return simulation.headset;
    }
    return nullptr;
}

} // namespace

SimStateChoice ChooseSimState(const std::optional<std::string>& option) {
    if (option) {
        // "none" yields an empty path, which LoadSimState and SaveSimState treat as keeping
        // nothing.
        return SimStateChoice{*option == "none" ? fs::path() : fs::path(*option)};
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or relative XDG_RUNTIME_DIR gives the empty choice, so no state is kept.
    if (runtime == nullptr || runtime[0] != '/') {
        return {};
    }
    return SimStateChoice{fs::path(runtime) / "holta-wvn52" / "sim-state"};
}

std::string EncodeSimState(const SimState& state) {
    std::string text(kHeader);
    text += '\n';
    // Lines follow kDevices order, then kAreas order within each device. Absent devices and empty
    // areas (a pad has no key table) write no line. A mouse's 4096-byte recoil area becomes a line
    // of 8192 hex digits.
    for (const DeviceName& device : kDevices) {
        const std::optional<SimMemory>& memory = state.*device.slot;
        if (!memory) {
            continue;
        }
        for (const AreaName& area : kAreas) {
            const std::vector<std::uint8_t>& bytes = (*memory).*area.area;
            if (bytes.empty()) {
                continue;
            }
            text.append(device.name)
                .append(" ")
                .append(area.name)
                .append(" ")
                .append(ToHex(bytes))
                .append("\n");
        }
    }
    return text;
}

std::optional<SimState> ParseSimState(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The cap is checked here as well, because a caller may pass bytes that never went through
    // ReadSmallFile.
    if (bytes.size() > kMaxFileSize) {
        error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
        return std::nullopt;
    }
    std::size_t lineEnd = text.find('\n');
    // With no newline, substr takes the whole text, so a file holding only the header line without
    // a trailing newline parses to an empty state.
    if (text.substr(0, lineEnd) != kHeader) {
        error = "not a simulator state file (first line is not \"" + std::string(kHeader) + "\")";
        return std::nullopt;
    }
    SimState state;
    std::size_t lineNumber = 1;
    // The loop stops at a final newline, so a trailing newline adds no empty line.
    while (lineEnd != std::string_view::npos && lineEnd + 1 < text.size()) {
        const std::size_t start = lineEnd + 1;
        lineEnd = text.find('\n', start);
        std::string_view line =
            text.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const std::string_view deviceWord = Word(line);
        const std::string_view areaWord = Word(line);
        const std::string_view hex = Word(line);
        // A line of only spaces gives two empty words and is skipped. A line with a single word
        // fails below as an unknown area.
        if (deviceWord.empty() && areaWord.empty()) {
            continue; // blank line
        }
        if (!Word(line).empty()) {
            error = where + "more than three words";
            return std::nullopt;
        }
        const auto device = std::find_if(kDevices.begin(), kDevices.end(),
                                         [&](const DeviceName& d) { return d.name == deviceWord; });
        const auto area =
            std::find_if(kAreas.begin(), kAreas.end(), [&](const AreaName& a) { return a.name == areaWord; });
        if (device == kDevices.end() || area == kAreas.end()) {
            error = where + "unknown device or memory area";
            return std::nullopt;
        }
        std::optional<SimMemory>& memory = state.*device->slot;
        // The first line naming a device starts it from factory memory. Its areas not listed in
        // the file therefore carry factory content, and the factory sizes are what every later
        // line is checked against.
        if (!memory) {
            memory = SimMemory::Factory(device->kind);
        }
        std::vector<std::uint8_t>& target = (*memory).*area->area;
        // Only an area of exactly the device's size is taken: a file can
        // never resize or grow what the simulated firmware addresses.
        if (hex.size() != 2 * target.size()) {
            error = where + std::string(device->name) + " " + std::string(area->name) + " must be " +
                    std::to_string(target.size()) + " bytes";
            return std::nullopt;
        }
        auto decoded = FromHex(hex);
        if (!decoded) {
            error = where + "not lowercase hexadecimal digits";
            return std::nullopt;
        }
        // A repeated device-and-area line overwrites the earlier one, so the last one wins.
        target = std::move(*decoded);
    }
    return state;
}

void LoadSimState(const fs::path& file, const DefaultSimulation& simulation, std::string& message) {
    message.clear();
    if (file.empty()) {
        return;
    }
    std::string error;
    const std::optional<std::string> text = ReadSmallFile(file, error);
    if (!text) {
        if (!error.empty()) {
            message = "simulator state " + file.string() + " " + error + "; starting from factory memory";
        }
        return;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(text->data());
    const std::optional<SimState> state = ParseSimState(std::span(data, text->size()), error);
    if (!state) {
        message =
            "simulator state " + file.string() + " is damaged (" + error + "); starting from factory memory";
        return;
    }
    // Devices the file never names stay without a value and keep their current memory. A named
    // device's unlisted areas are restored with factory content.
    for (const DeviceName& device : kDevices) {
        const std::shared_ptr<SimFirmware> firmware = FirmwareOf(simulation, device.kind);
        if (firmware && (*state).*device.slot) {
            firmware->RestoreMemory(*((*state).*device.slot));
        }
    }
}

bool SaveSimState(const fs::path& file, const DefaultSimulation& simulation, std::string& message) {
    message.clear();
    if (file.empty()) {
        return true;
    }
    SimState state;
    for (const DeviceName& device : kDevices) {
        if (const std::shared_ptr<SimFirmware> firmware = FirmwareOf(simulation, device.kind)) {
            state.*device.slot = firmware->Memory();
        }
    }
    std::error_code ec;
    // A bare file name uses the current directory. A failure to create the folder is not reported
    // here; mkstemp then fails and its error becomes the message.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::create_directories(folder, ec);
    // The temporary file sits in the same folder (for example ".sim-state.XXXXXX"), so rename
    // replaces the target within one filesystem.
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        message = "cannot save simulator state in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // fsync comes before rename so that the new contents are on disk before the name points at
    // them.
    const bool written = WriteAll(fd, EncodeSimState(state)) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // Any failure removes the temporary file and leaves the existing state file as it was.
    if (!written || !closed || ::rename(pattern.c_str(), file.c_str()) != 0) {
        message = "cannot save simulator state " + file.string() + ": " + std::strerror(errno);
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

} // namespace holta::sim
