/*
 * Implements the read-only holtactl commands list, info, keys and settings. ConnectedPage turns a
 * single slot argument into the device page that serves it: it checks the argument, runs a
 * discovery pass and requires a connected channel, printing the error and setting the exit code
 * itself when anything fails. Each Run function calls it first, then runs a read sequence on the
 * page's channel, then prints a slot header and the result on `out`. Failures go to `err`, and the
 * return value is the process exit code.
 */
#include "cli/CliCommands.h"

#include "cli/HexDump.h"
#include "cli/KeyCodeText.h"
#include "devicelink/sequences/ReadSequences.h"

#include <charconv>
#include <cstdio>

namespace holta::cli {

namespace {
// Gives four zero-padded lower-case hex digits, so 0x1a2 becomes "01a2"; the 8-byte buffer holds
// the widest uint16 value plus the terminator.
std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// Every role other than kRoleCommand is reported as "event".
std::string RoleName(std::uint16_t role) { return role == link::kRoleCommand ? "command" : "event"; }

// Error lines read "<text> (<code>)", with the numeric result kept so an unnamed code can still be
// told apart.
std::string FailureText(int result) {
    return std::string(link::ResultText(result)) + " (" + std::to_string(result) + ")";
}

} // namespace

// Usage problems (not exactly one argument, a bad number or a slot out of range) give kExitUsage;
// a slot that is known but not connected gives kExitFailure. On success slotInfo holds a copy of
// the slot's entry as the discovery pass left it.
link::DevicePageRecord* ConnectedPage(CliSession& session, const std::vector<std::string>& args,
                                      std::ostream& err, int& exitCode, link::DeviceInterfaceInfo& slotInfo) {
    if (args.size() != 1) {
        err << "holtactl: expected one slot number\n";
        exitCode = kExitUsage;
        return nullptr;
    }
    std::size_t slot = 0;
    const std::string& text = args[0];
    // The whole text must be digits: from_chars rejects a sign, and the end check rejects trailing
    // text such as "1a". With 8 slots, "3" passes and "8" fails the range check.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), slot);
    const std::size_t count = session.Slots().Size();
    if (ec != std::errc{} || end != text.data() + text.size() || slot >= count) {
        err << "holtactl: unknown slot " << text << " (slots are 0-" << count - 1 << ")\n";
        exitCode = kExitUsage;
        return nullptr;
    }
    // Discovery runs only after the argument has been checked, so a usage error never touches the
    // devices; the slot entry is copied afterwards so its connected flag is current.
    session.Discover();
    slotInfo = *session.Slots().Get(slot);
    link::DevicePageRecord* page = session.Manager().PageForSlot(slot);
    // All three must hold: the slot is marked connected, the manager has a page for it, and that
    // page's channel is connected.
    if (slotInfo.connected == 0 || page == nullptr || !page->channel.IsConnected()) {
        err << "holtactl: slot " << slot << " (" << link::KindName(slotInfo.kind) << "): device not connected\n";
        exitCode = kExitFailure;
        return nullptr;
    }
    return page;
}

namespace {
// Prints one line such as "<kind> 1234:abcd via cable", with "receiver" instead of "cable" when
// the channel is in receiver mode.
void PrintSlotHeader(std::ostream& out, const link::DeviceInterfaceInfo& slot, link::DevicePageRecord& page) {
    out << link::KindName(slot.kind) << ' ' << Hex4(slot.vendorId) << ':' << Hex4(slot.productId) << " via "
        << (page.channel.InReceiverMode() ? "receiver" : "cable") << '\n';
}
} // namespace

// Errors from ConnectedPage pass through with its exit code; only a connected page of a
// non-keyboard kind is refused here.
link::DevicePageRecord* ConnectedKeyboard(CliSession& session, const std::string& slotArgument, const char* command,
                                          std::ostream& err, int& exitCode) {
    link::DeviceInterfaceInfo slot;
    link::DevicePageRecord* page = ConnectedPage(session, {slotArgument}, err, exitCode, slot);
    if (page != nullptr && !link::IsKeyboardKind(page->kind)) {
        err << "holtactl: " << command << " is available for keyboards only\n";
        exitCode = kExitFailure;
        return nullptr;
    }
    return page;
}

// Always returns kExitOk, even when nothing is connected. A slot is skipped unless its connected
// flag is set, and the printed index is its position in the snapshot, so it matches the SLOT
// argument of the other commands.
int RunList(CliSession& session, std::ostream& out, std::ostream& err) {
    session.Discover();
    const auto slots = session.Slots().Snapshot();
    bool any = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& s = slots[i];
        if (s.connected == 0) {
            continue;
        }
        any = true;
        char line[128];
        // Columns: slot index right-aligned in two places, kind padded to 17 characters, vid:pid
        // as four hex digits each, interface number, collection number and role.
        std::snprintf(line, sizeof line, "%2zu  %-17s  %04x:%04x  %u  %u  %s\n", i,
                      std::string(link::KindName(s.kind)).c_str(), s.vendorId, s.productId, s.interfaceNumber,
                      s.collectionNumber, RoleName(s.role).c_str());
        out << line;
    }
    if (!any) {
        // On stderr: scripts read stdout as one line per slot.
        err << "holtactl: no device connected\n";
    }
    return kExitOk;
}

int RunInfo(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int exitCode = kExitOk;
    link::DeviceInterfaceInfo slot;
    link::DevicePageRecord* page = ConnectedPage(session, args, err, exitCode, slot);
    if (page == nullptr) {
        return exitCode;
    }
    // ReadAll fetches the information block and, where the device has one, the key table in a
    // single sequence.
    const link::ReadAllResult read = link::ReadAll(page->channel, page->kind);
    if (read.result != link::kOk) {
        err << "holtactl: reading the device failed: " << FailureText(read.result) << '\n';
        return kExitFailure;
    }
    PrintSlotHeader(out, slot, *page);
    // A successful read that performed nothing means the device keeps no block; this is reported
    // on stdout and still ends with kExitOk.
    if (!read.performed) {
        out << "this device keeps no information block\n";
        return kExitOk;
    }
    out << "device information block (" << read.info.size() << " bytes):\n" << HexDump(read.info);
    if (!read.keyTable.empty()) {
        // Only the first BlockLength bytes of the key table are dumped, at three bytes per key
        // position, so 384 bytes are reported as 128 positions.
        const std::size_t length = page->channel.BlockLength();
        out << "key table (" << length << " bytes, " << length / 3 << " key positions):\n"
            << HexDump(std::span<const std::uint8_t>(read.keyTable).first(length));
    }
    return kExitOk;
}

int RunKeys(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int exitCode = kExitOk;
    link::DeviceInterfaceInfo slot;
    link::DevicePageRecord* page = ConnectedPage(session, args, err, exitCode, slot);
    if (page == nullptr) {
        return exitCode;
    }
    // Devices other than keyboards and mice are refused before anything is read from them.
    if (!link::IsKeyboardKind(page->kind) && !link::IsMouseKind(page->kind)) {
        err << "holtactl: slot " << args[0] << " (" << link::KindName(slot.kind) << ") has no key table\n";
        return kExitFailure;
    }
    const link::ReadAllResult read = link::ReadAll(page->channel, page->kind);
    if (read.result != link::kOk) {
        err << "holtactl: reading the device failed: " << FailureText(read.result) << '\n';
        return kExitFailure;
    }
    PrintSlotHeader(out, slot, *page);
    // The position count comes from byte 5 of the information block, not from the key table's
    // length. Position k's code is bytes 3k to 3k+2 of the key table: type, code1, code2.
    const std::size_t positions = read.info[5];
    out << positions << " key positions (position: code, LED, meaning)\n";
    for (std::size_t k = 0; k < positions; ++k) {
        const std::uint8_t* code = &read.keyTable[3 * k];
        char line[64];
        std::snprintf(line, sizeof line, "%3zu: %02x %02x %02x  ", k, code[0], code[1], code[2]);
        out << line;
        // With no LED table, or when a position's entry is 0xFF, the LED column shows "-" instead
        // of a number.
        if (!read.keyLedTable.empty() && read.keyLedTable[k] != 0xFF) {
            std::snprintf(line, sizeof line, "LED %3u  ", read.keyLedTable[k]);
        } else {
            std::snprintf(line, sizeof line, "LED   -  ");
        }
        out << line << DescribeKeyCode(code[0], code[1], code[2]) << '\n';
    }
    return kExitOk;
}

int RunSettings(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int exitCode = kExitOk;
    link::DeviceInterfaceInfo slot;
    link::DevicePageRecord* page = ConnectedPage(session, args, err, exitCode, slot);
    if (page == nullptr) {
        return exitCode;
    }
    // ReadSettingsRecord returns the active onboard profile together with the settings record and
    // its offset.
    const link::SettingsReadResult read = link::ReadSettingsRecord(page->channel, page->kind);
    if (read.result != link::kOk) {
        err << "holtactl: reading the settings failed: " << FailureText(read.result) << '\n';
        return kExitFailure;
    }
    PrintSlotHeader(out, slot, *page);
    // The cast makes the byte print as a number rather than as a character.
    out << "active onboard profile: " << static_cast<int>(read.activeProfile) << '\n';
    out << "settings record at offset " << read.offset << " (" << read.record.size() << " bytes):\n"
        << HexDump(read.record);
    return kExitOk;
}

} // namespace holta::cli
