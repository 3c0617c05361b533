/*
 * Carries out holtactl light: change the lighting of a keyboard or mouse pad, or list its effects.
 * RunLight parses and range-checks the options, loads both effect tables from the shipped name
 * lists and, unless --list is given, refuses a mode that neither table knows before any device is
 * opened. It then opens the slot, resolves the mode against that device's own table, patches the
 * light record of the profile selected in the user's folder and saves it. Only then does it send
 * the settings to the device's active onboard profile, so a failed device write still leaves the
 * saved profile changed.
 */
#include "cli/LightCommand.h"

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "devicelink/sequences/ReadSequences.h"
#include "devices/keyboard/KeyboardProfileDownload.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "devices/mousepad/MousePadSettings.h"
#include "store/DataFolders.h"
#include "store/KeyboardProfile.h"
#include "store/LightNameLists.h"
#include "store/ProfileList.h"

#include <charconv>
#include <optional>

namespace holta::cli {

namespace {

// Effect numbers run from 0 to count minus 1 for each kind; these counts, not the name lists,
// bound a numeric mode.
constexpr int kKeyboardModes = 31;   // 0-30
constexpr int kPadModes = 9;         // 0-8
// Highest value accepted for both --brightness and --speed.
constexpr int kTopLevel = 4;
constexpr const char* kUsage =
    "holtactl: usage: holtactl light SLOT MODE [--color RRGGBB] [--brightness 0-4] [--speed 0-4]\n"
    "                 holtactl light SLOT --list\n";

// The whole text must parse in the given base: "12a" and "" are refused, and from_chars does not
// accept a leading "+".
std::optional<int> Number(const std::string& text, int base = 10) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return ec == std::errc() && ptr == end ? std::optional<int>(value) : std::nullopt;
}

// Holds one light command line after range checks and before the mode is resolved against a
// device.
struct LightRequest {
    std::string slot;
    bool list = false;              // --list: print the effects, change nothing
    std::string modeText;           // a number or an effect name
    std::optional<int> colour;      // 0xRRGGBB
    std::optional<int> brightness;
    std::optional<int> speed;
};

// The arguments, every value checked against its range; nothing on error.
// The mode is checked once the device's effect list is known.
std::optional<LightRequest> ParseRequest(const std::vector<std::string>& args, std::ostream& err) {
    // --list is recognised only as the second of exactly two arguments.
    if (args.size() == 2 && args[1] == "--list") {
        return LightRequest{args[0], true, {}, {}, {}, {}};
    }
    // Options come as name/value pairs after SLOT and MODE, so the count must be even: "0 3
    // --speed 2" has four.
    if (args.size() < 2 || args.size() % 2 != 0) {
        err << kUsage;
        return std::nullopt;
    }
    LightRequest request;
    request.slot = args[0];
    request.modeText = args[1];
    for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--color" || name == "--colour") {
            // Exactly six hex digits are required, so "ff8000" becomes 0xFF8000 and "fff" is
            // refused.
            const auto colour = value.size() == 6 ? Number(value, 16) : std::nullopt;
            if (!colour) {
                err << "holtactl: --color takes six hex digits RRGGBB\n";
                return std::nullopt;
            }
            request.colour = colour;
        } else if (name == "--brightness" || name == "--speed") {
            const auto level = Number(value);
            if (!level || *level < 0 || *level > kTopLevel) {
                err << "holtactl: " << name << " must be 0 to " << kTopLevel << '\n';
                return std::nullopt;
            }
            (name == "--speed" ? request.speed : request.brightness) = level;
        } else {
            err << "holtactl: unknown light option " << name << '\n' << kUsage;
            return std::nullopt;
        }
    }
    return request;
}

// The effects of one kind of device, by number, from the shipped name lists.
struct EffectTable {
    int count = 0;
    std::vector<std::string> names; // may be shorter than count when the lists are missing
    // One flag per effect; 0 marks an effect that --list reports as not offered in the lighting
    // editor.
    std::vector<std::uint8_t> visible;
};

// The count is fixed by kind, and the names are cut to it, while the visible flags keep the list's
// length.
EffectTable Effects(const store::DataFolders& folders, bool keyboard) {
    const std::string_view kindFolder = keyboard ? store::kKeyboardFolder : store::kMousePadFolder;
    const store::LightNameLists lists =
        store::LoadLightNameLists(folders, kindFolder, keyboard ? store::kKeyboardModel : store::kMousePadModel);
    EffectTable table;
    table.count = keyboard ? kKeyboardModes : kPadModes;
    table.names = lists.effectNames;
    table.visible = lists.effectVisible;
    table.names.resize(std::min<std::size_t>(table.names.size(), static_cast<std::size_t>(table.count)));
    return table;
}

// Letters and digits only, lower case: "Column wave", "column-wave" and
// "COLUMN_WAVE" all read "columnwave".
std::string NameKey(std::string_view text) {
    std::string key;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_') {
            continue;
        }
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

// The effect number `text` names: a number below the table's count, or an
// effect name (the first effect of that name).
std::optional<int> ResolveMode(const std::string& text, const EffectTable& table) {
    // Text that parses as a number is never tried as a name, so "40" fails on its range even if
    // some effect had that name.
    if (const auto number = Number(text)) {
        return *number >= 0 && *number < table.count ? number : std::nullopt;
    }
    const std::string key = NameKey(text);
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        // An empty key, as from "--" or " ", never matches, not even an unnamed entry.
        if (!key.empty() && NameKey(table.names[i]) == key) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Works on a copy and always sets the mode; other fields change only when requested. A colour
// splits into bytes, so 0xFF8000 gives red 255, green 128, blue 0, and setting a colour clears
// multiColor.
store::LightInfoRecord Patched(store::LightInfoRecord light, const LightRequest& request, int mode) {
    light.selectItem = static_cast<std::uint8_t>(mode);
    if (request.colour) {
        light.red = static_cast<std::uint8_t>(*request.colour >> 16);
        light.green = static_cast<std::uint8_t>(*request.colour >> 8);
        light.blue = static_cast<std::uint8_t>(*request.colour);
        light.multiColor = 0;
    }
    if (request.brightness) {
        light.light = static_cast<std::uint8_t>(*request.brightness);
    }
    if (request.speed) {
        light.speed = static_cast<std::uint8_t>(*request.speed);
    }
    return light;
}

} // namespace

int RunLight(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto request = ParseRequest(args, err);
    if (!request) {
        return kExitUsage;
    }
    // The data folders are found from the environment relative to the running program's folder.
    const store::DataFolders folders = store::DataFolders::FromEnvironment(ProgramFolder());
    const EffectTable keyboardEffects = Effects(folders, true);
    const EffectTable padEffects = Effects(folders, false);
    // A mode that no lighted device knows is refused before anything is sent.
    if (!request->list && !ResolveMode(request->modeText, keyboardEffects) &&
        !ResolveMode(request->modeText, padEffects)) {
        // The hint quotes the keyboard's range, 0 to 30, the wider of the two tables.
        err << "holtactl: unknown light effect " << request->modeText << " (a number from 0 to "
            << kKeyboardModes - 1 << " or an effect name; holtactl light SLOT --list shows them)\n";
        return kExitUsage;
    }
    int exitCode = kExitOk;
    link::DeviceInterfaceInfo slot;
    // The device is touched only from here on; discovery runs inside ConnectedPage.
    link::DevicePageRecord* page = ConnectedPage(session, {request->slot}, err, exitCode, slot);
    if (page == nullptr) {
        return exitCode;
    }
    const bool keyboard = link::IsKeyboardKind(page->kind);
    // Only the MousePad kind counts as a pad, so a mouse, which keys accepts, is refused here.
    const bool pad = page->kind == static_cast<std::uint16_t>(link::DeviceKind::MousePad);
    if (!keyboard && !pad) {
        err << "holtactl: light is available for keyboards and mouse pads\n";
        return kExitFailure;
    }
    const EffectTable& effects = keyboard ? keyboardEffects : padEffects;
    if (request->list) {
        // Numbers below 10 get a leading space to line up; effects without a name show "-".
        for (int i = 0; i < effects.count; ++i) {
            const bool named = static_cast<std::size_t>(i) < effects.names.size();
            const bool hidden = static_cast<std::size_t>(i) < effects.visible.size() && effects.visible[i] == 0;
            out << (i < 10 ? " " : "") << i << "  " << (named ? effects.names[i] : std::string("-"))
                << (hidden ? "  (not offered in the lighting editor)" : "") << '\n';
        }
        return kExitOk;
    }
    // Resolved again against this device's own table: mode 20 passes the earlier check through the
    // keyboard table but fails on a pad, which has modes 0 to 8.
    const std::optional<int> mode = ResolveMode(request->modeText, effects);
    if (!mode) {
        err << "holtactl: a " << (keyboard ? "keyboard" : "mouse pad") << " has no effect " << request->modeText
            << " (modes 0 to " << effects.count - 1 << "; holtactl light " << request->slot
            << " --list shows them)\n";
        return kExitUsage;
    }

    // The profile the program has selected for this kind of device.
    const std::string_view kindFolder = store::KindFolderName(page->kind);
    if (!folders.EnsureUserDeviceFolder(kindFolder)) {
        err << "holtactl: cannot create " << folders.UserDeviceFolder(kindFolder).string() << '\n';
        return kExitFailure;
    }
    store::CProfileList list(page->kind, folders.UserDeviceFolder(kindFolder), folders.DefaultProfilePath(kindFolder));
    // The profile list must load and have a selection; either failure is reported as no profile
    // selected.
    const auto file = list.InitProfileList() ? list.SelectedProfilePath() : std::nullopt;
    if (!file) {
        err << "holtactl: no profile selected in " << folders.UserDeviceFolder(kindFolder).string() << '\n';
        return kExitFailure;
    }
    store::CKeyboardProfiledata profile;   // the light record is the same in every kind's profile
    profile.SetDefaultProfilePath(folders.DefaultProfilePath(kindFolder));
    profile.SetProfilePath(*file);
    // The loaded file must be a JSON object to count as a profile.
    if (!profile.LoadProfile(*file).isObject()) {
        err << "holtactl: " << file->string() << " is not a profile file\n";
        return kExitFailure;
    }
    // A read-modify-write, so fields the request does not name keep the profile's values.
    const store::LightInfoRecord light = Patched(profile.ReadLightInfo(), *request, *mode);
    profile.WriteLightInfo(light);
    // The profile is saved before the device is written; a later write failure leaves the file
    // already holding the new light settings.
    if (!profile.SaveProfile()) {
        err << "holtactl: cannot save " << file->string() << '\n';
        return kExitFailure;
    }

    link::CommandChannel& channel = page->channel;
    // The current settings are read only to learn the active onboard profile; if the read fails,
    // onboard profile 0 is written.
    const link::SettingsReadResult current = link::ReadSettingsRecord(channel, page->kind);
    const std::uint8_t onboard = current.result == link::kOk ? current.activeProfile : 0;
    const store::LightNameLists lists =
        store::LoadLightNameLists(folders, kindFolder, keyboard ? store::kKeyboardModel : store::kMousePadModel);
    // Both branches below overwrite this value.
    int result = link::kNoAnswer;
    if (keyboard) {
        // A keyboard gets the patched light record together with the profile's keyboard system
        // settings, translated through mode codes from the name lists.
        const devices::KeyboardSettings settings{light, profile.ReadKeyboardSystem()};
        result = devices::DownloadSettings(channel, settings, onboard, devices::KeyboardModeCodes(lists));
    } else {
        // For a pad, the fields other than the light are carried over from the record just read
        // before the block is built and written.
        const auto carried = devices::PadSettingsFromRecord(current.record);
        const auto block = devices::BuildPadSettings(light, onboard, carried, devices::PadModeCodes(lists.effectCodes));
        result = devices::WritePadSettings(channel, block, onboard);
    }
    if (result != link::kOk) {
        err << "holtactl: writing the settings failed: " << ResultLine(result) << '\n';
        return kExitFailure;
    }
    // The selected index only names the profile in the report; when it is out of range the name is
    // printed empty.
    const auto selected = static_cast<std::size_t>(list.GetSelectedIndex());
    const std::vector<store::ProfileListEntry> profiles = list.Profiles();
    const std::string profileName = selected < profiles.size() ? profiles[selected].name : std::string();
    // The effect name is added only when the table has a name for that number.
    const std::size_t effect = light.selectItem;
    out << "light: mode " << static_cast<int>(light.selectItem)
        << (effect < effects.names.size() ? " (" + effects.names[effect] + ")" : std::string()) << ", brightness "
        << static_cast<int>(light.light) << ", speed " << static_cast<int>(light.speed) << ", colour "
        << static_cast<int>(light.red) << ',' << static_cast<int>(light.green) << ',' << static_cast<int>(light.blue)
        << " on onboard profile " << static_cast<int>(onboard) << " (saved in profile \"" << profileName << "\", "
        << file->filename().string() << ")\n";
    return kExitOk;
}

} // namespace holta::cli
