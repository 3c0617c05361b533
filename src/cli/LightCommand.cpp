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

constexpr int kKeyboardModes = 31;   // 0-30
constexpr int kPadModes = 9;         // 0-8
constexpr int kTopLevel = 4;
constexpr const char* kUsage =
    "holtactl: usage: holtactl light SLOT MODE [--color RRGGBB] [--brightness 0-4] [--speed 0-4]\n";

std::optional<int> Number(const std::string& text, int base = 10) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return ec == std::errc() && ptr == end ? std::optional<int>(value) : std::nullopt;
}

struct LightRequest {
    std::string slot;
    int mode = 0;
    std::optional<int> colour;      // 0xRRGGBB
    std::optional<int> brightness;
    std::optional<int> speed;
};

// The arguments, every value checked against its range; nothing on error.
std::optional<LightRequest> ParseRequest(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() < 2 || args.size() % 2 != 0) {
        err << kUsage;
        return std::nullopt;
    }
    LightRequest request;
    request.slot = args[0];
    const auto mode = Number(args[1]);
    if (!mode || *mode < 0 || *mode >= kKeyboardModes) {
        err << "holtactl: MODE must be a number from 0 to " << kKeyboardModes - 1 << '\n';
        return std::nullopt;
    }
    request.mode = *mode;
    for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--color" || name == "--colour") {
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

store::LightInfoRecord Patched(store::LightInfoRecord light, const LightRequest& request) {
    light.selectItem = static_cast<std::uint8_t>(request.mode);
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
    int exitCode = kExitOk;
    link::DeviceInterfaceInfo slot;
    link::DevicePageRecord* page = ConnectedPage(session, {request->slot}, err, exitCode, slot);
    if (page == nullptr) {
        return exitCode;
    }
    const bool keyboard = link::IsKeyboardKind(page->kind);
    const bool pad = page->kind == static_cast<std::uint16_t>(link::DeviceKind::MousePad);
    if (!keyboard && !pad) {
        err << "holtactl: light is available for keyboards and mouse pads\n";
        return kExitFailure;
    }
    if (pad && request->mode >= kPadModes) {
        err << "holtactl: a mouse pad has modes 0 to " << kPadModes - 1 << '\n';
        return kExitUsage;
    }

    // The profile the program has selected for this kind of device.
    const store::DataFolders folders = store::DataFolders::FromEnvironment(ProgramFolder());
    const std::string_view kindFolder = store::KindFolderName(page->kind);
    if (!folders.EnsureUserDeviceFolder(kindFolder)) {
        err << "holtactl: cannot create " << folders.UserDeviceFolder(kindFolder).string() << '\n';
        return kExitFailure;
    }
    store::CProfileList list(page->kind, folders.UserDeviceFolder(kindFolder), folders.DefaultProfilePath(kindFolder));
    const auto file = list.InitProfileList() ? list.SelectedProfilePath() : std::nullopt;
    if (!file) {
        err << "holtactl: no profile selected in " << folders.UserDeviceFolder(kindFolder).string() << '\n';
        return kExitFailure;
    }
    store::CKeyboardProfiledata profile;   // the light record is the same in every kind's profile
    profile.SetDefaultProfilePath(folders.DefaultProfilePath(kindFolder));
    profile.SetProfilePath(*file);
    if (!profile.LoadProfile(*file).isObject()) {
        err << "holtactl: " << file->string() << " is not a profile file\n";
        return kExitFailure;
    }
    const store::LightInfoRecord light = Patched(profile.ReadLightInfo(), *request);
    profile.WriteLightInfo(light);
    if (!profile.SaveProfile()) {
        err << "holtactl: cannot save " << file->string() << '\n';
        return kExitFailure;
    }

    link::CommandChannel& channel = page->channel;
    const link::SettingsReadResult current = link::ReadSettingsRecord(channel, page->kind);
    const std::uint8_t onboard = current.result == link::kOk ? current.activeProfile : 0;
    const store::LightNameLists lists =
        store::LoadLightNameLists(folders, kindFolder, keyboard ? store::kKeyboardModel : store::kMousePadModel);
    int result = link::kNoAnswer;
    if (keyboard) {
        const devices::KeyboardSettings settings{light, profile.ReadKeyboardSystem()};
        result = devices::DownloadSettings(channel, settings, onboard, devices::KeyboardModeCodes(lists));
    } else {
        const auto carried = devices::PadSettingsFromRecord(current.record);
        const auto block = devices::BuildPadSettings(light, onboard, carried, devices::PadModeCodes(lists.effectCodes));
        result = devices::WritePadSettings(channel, block, onboard);
    }
    if (result != link::kOk) {
        err << "holtactl: writing the settings failed: " << ResultLine(result) << '\n';
        return kExitFailure;
    }
    out << "light: mode " << static_cast<int>(light.selectItem) << ", brightness " << static_cast<int>(light.light)
        << ", speed " << static_cast<int>(light.speed) << ", colour " << static_cast<int>(light.red) << ','
        << static_cast<int>(light.green) << ',' << static_cast<int>(light.blue) << " on onboard profile "
        << static_cast<int>(onboard) << " (saved in " << file->filename().string() << ")\n";
    return kExitOk;
}

} // namespace holta::cli
