/*
 * Writes the single macro of a .mac file into a keyboard's macro slot 0 and never changes that
 * file. The file is checked first and the keyboard is connected after that. The document is then
 * copied into a scratch folder with a one-entry macro list, so the macro store loads it as macro 0
 * the same way it loads the user's macros. The device info gives the size of the macro area. The
 * image is built against that size to refuse a macro that is too large before anything is written,
 * and only then is the download sent.
 */
#include "cli/MacroCommand.h"

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "devices/keyboard/KeyboardDownloads.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"
#include "store/MacroFileValidation.h"
#include "store/MacroStore.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace holta::cli {

namespace {

namespace fs = std::filesystem;

// Index of the device-info byte that gives the macro area size, counted in units of
// devices::kMacroAreaUnit.
constexpr std::size_t kInfoMacroUnits = 6;
// Serves as the list entry's Guid and as the stem of the scratch .mac file, which ties the list to
// that file.
constexpr const char* kScratchGuid = "macro";

// A macro list of its own that names only the given file, so the macro
// store builds the image exactly as the program does.
class ScratchMacroFolder {
public:
    // Puts `macro` (the document read from `macroFile`, as checked) in as
    // macro 0. False when the folder or its files could not be made.
    [[nodiscard]] bool Hold(const fs::path& macroFile, const Json::Value& macro) const {
        // An empty path means the temporary folder could not be made.
        if (m_folder.Path().empty()) {
            return false;
        }
        Json::Value entry(Json::objectValue);
        entry["MacroName"] = macroFile.stem().string();
        entry["Guid"] = kScratchGuid;
        // The list shows the given file's stem as the macro name and points by Guid at the scratch
        // file. The macro document is written before the list.
        Json::Value list(Json::objectValue);
        list["MacroInfo"].append(entry);
        return store::WriteJsonFile(m_folder.Path() / (std::string(kScratchGuid) + ".mac"), macro) &&
               store::WriteJsonFile(m_folder.Path() / store::kMacroListFileName, list);
    }
    [[nodiscard]] const fs::path& Path() const { return m_folder.Path(); }

private:
    // Owned by the holder, so its path stays valid for as long as the ScratchMacroFolder lives.
    TemporaryFolder m_folder{"holtactl-macro"};
};

} // namespace

int RunMacro(CliSession& session, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    if (args.size() != 2) {
        err << "holtactl: usage: holtactl macro SLOT FILE.mac\n";
        return kExitUsage;
    }
    const fs::path file = args[1];
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        err << "holtactl: no macro file " << file.string() << '\n';
        return kExitUsage;
    }
    // Events is read here only to count the events in the final message.
    const Json::Value document = store::ReadJsonFile(file);
    const Json::Value& events = store::json::Get(document, "Events");
    // A rejected file ends the command here, before any keyboard is looked up.
    const store::FileCheck check = store::CheckMacroDocument(document, file);
    if (!check.Accepted()) {
        err << "holtactl: " << check.problem << "; nothing was sent\n";
        return kExitFailure;
    }
    for (const std::string& warning : check.warnings) {
        err << "holtactl: warning: " << warning << '\n';
    }
    int exitCode = kExitOk;
    // When no keyboard is found, ConnectedKeyboard sets exitCode, and that code is returned
    // unchanged.
    link::DevicePageRecord* page = ConnectedKeyboard(session, args[0], "macro", err, exitCode);
    if (page == nullptr) {
        return exitCode;
    }
    const ScratchMacroFolder scratch;
    if (!scratch.Hold(file, document)) {
        err << "holtactl: cannot prepare " << file.string() << " for download\n";
        return kExitFailure;
    }
    link::CommandChannel& channel = page->channel;
    std::array<std::uint8_t, link::kDeviceInfoLength> info{};
    if (const int r = channel.ReadDeviceInfo(info); r != link::kOk) {
        err << "holtactl: reading the keyboard failed: " << ResultLine(r) << '\n';
        return kExitFailure;
    }
    // Reads the scratch folder, so macro index 0 is the given file.
    const store::CMacroStore macros(scratch.Path());
    const std::uint8_t units = info[kInfoMacroUnits];
    // std::size_t{units} makes the product a size_t; for example, units 3 gives a limit of 3 *
    // kMacroAreaUnit bytes. DownloadMacros below gets the same store, index list and unit count.
    const store::MacroImage image = macros.BuildMacroImage({0}, std::size_t{units} * devices::kMacroAreaUnit);
    if (image.status == store::MacroImageStatus::TooLarge) {
        err << "holtactl: the macro does not fit the keyboard's macro area of "
            << units * devices::kMacroAreaUnit << " bytes: " << image.surplusEvents
            << " events too many; nothing was sent\n";
        return kExitFailure;
    }
    if (image.status != store::MacroImageStatus::Built) {
        err << "holtactl: the macro image could not be built\n";
        return kExitFailure;
    }
    const devices::MacroDownload download = devices::DownloadMacros(channel, macros, {0}, units);
    // A kOk result with nothing sent also counts as a failure.
    if (download.result != link::kOk || !download.sent) {
        err << "holtactl: writing the macro failed: " << ResultLine(download.result) << '\n';
        return kExitFailure;
    }
    out << "macro: " << events.size() << " events written to macro slot 0 (image " << image.bytes.size()
        << " bytes)\n";
    return kExitOk;
}

} // namespace holta::cli
