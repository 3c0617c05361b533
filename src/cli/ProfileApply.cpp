/*
 * Downloads a keyboard profile file in three parts: the key table with its macros, the settings
 * record, and the per-key colours of the profile's custom group. The file is copied into a
 * temporary folder, checked as a whole and loaded into a profile object, and only then is the
 * keyboard read and written. The keyboard's current key table and the stored key-position memory
 * together give the key maps the download is addressed with. That memory is updated after the keys
 * are written and is saved back to the user device folder.
 */
#include "cli/ProfileApply.h"

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "devicelink/sequences/ReadSequences.h"
#include "devices/keyboard/KeyPositionMemory.h"
#include "devices/keyboard/KeyboardMaps.h"
#include "devices/keyboard/KeyboardProfileDownload.h"
#include "store/DataFolders.h"
#include "store/JsonFileHelper.h"
#include "store/KeyboardProfile.h"
#include "store/LightNameLists.h"
#include "store/ProfileValidation.h"

#include <cstdlib>
#include <filesystem>

namespace holta::cli {

int RunProfile(CliSession& session, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    // args[0] is the slot, args[1] must be the literal "apply", and args[2] is the file.
    if (args.size() != 3 || args[1] != "apply") {
        err << "holtactl: usage: holtactl profile SLOT apply FILE.json\n";
        return kExitUsage;
    }
    const std::filesystem::path file = args[2];
    if (!std::filesystem::is_regular_file(file)) {
        err << "holtactl: no profile file " << file.string() << '\n';
        return kExitUsage;
    }
    // Loading fills in missing members and saves them: work on a copy so the
    // given file is only read. The copy is what is checked and what is sent.
    const TemporaryFolder scratch;
    if (scratch.Path().empty()) {
        err << "holtactl: no temporary folder\n";
        return kExitFailure;
    }
    const std::filesystem::path copy = scratch.Path() / "profile.Json";
    std::error_code copyError;
    // The error-code form turns a failed copy into a message rather than an exception.
    std::filesystem::copy_file(file, copy, copyError);
    if (copyError) {
        err << "holtactl: cannot read " << file.string() << ": " << copyError.message() << '\n';
        return kExitFailure;
    }
    // The whole profile is checked before the first frame goes out, so a bad
    // value can never leave the keyboard half-changed.
    const store::FileCheck check = store::CheckProfileDocument(
        store::ReadJsonFile(copy), store::ProfileKind::Keyboard, store::ProfileUse::Apply, file);
    if (!check.Accepted()) {
        err << "holtactl: " << check.problem << "; nothing was sent\n";
        return kExitFailure;
    }
    int exitCode = kExitOk;
    link::DevicePageRecord* page = ConnectedKeyboard(session, args[0], "profile apply", err, exitCode);
    if (page == nullptr) {
        return exitCode;
    }
    // Gives the default profile path, the user device folder for the key-position file and the
    // macro folder, and the light name lists.
    const store::DataFolders folders = store::DataFolders::FromEnvironment(ProgramFolder());
    store::CKeyboardProfiledata profile;
    profile.SetDefaultProfilePath(folders.DefaultProfilePath(store::kKeyboardFolder));
    profile.SetProfilePath(copy);
    // LoadProfile may fill in and save the copy. A result that is not an object means the file was
    // not a profile.
    if (!profile.LoadProfile(copy).isObject()) {
        err << "holtactl: " << file.string() << " is not a profile file\n";
        return kExitFailure;
    }

    link::CommandChannel& channel = page->channel;
    // ReadAll supplies the device info and the current key table that the maps and the download
    // need.
    const link::ReadAllResult read = link::ReadAll(channel, page->kind);
    if (read.result != link::kOk) {
        err << "holtactl: reading the keyboard failed: " << ResultLine(read.result) << '\n';
        return kExitFailure;
    }
    // The window's memory of where each key sits: a keyboard whose keys the
    // user reassigned no longer holds the factory codes the plain search looks for.
    const std::filesystem::path positionsFile =
        folders.UserDeviceFolder(store::kKeyboardFolder) / devices::kKeyPositionFileName;
    devices::KeyPositionMemory positions = devices::LoadKeyPositionMemory(positionsFile);
    const devices::KeyboardMaps maps = devices::BuildKeyboardMaps(read, positions);
    // The memory learns the key layout as read now, before the download changes it.
    positions.Learn(maps, read.keyTable);
    const store::CMacroStore macros(folders.UserDeviceFolder(store::kKeyboardFolder));
    const store::LightNameLists lists =
        store::LoadLightNameLists(folders, store::kKeyboardFolder, store::kKeyboardModel);

    devices::KeyboardProfileImage image;
    image.keys = profile.ReadKeyList();
    image.settings = {profile.ReadLightInfo(), profile.ReadKeyboardSystem()};
    image.customGroup = profile.ReadCustomGroup();
    // Asks for one colour per key position in the maps.
    image.colours = profile.ReadCustomColours(image.customGroup, static_cast<int>(maps.position.size()));
    const auto sent = devices::DownloadKeyboardProfile(channel, maps, read.keyTable, read.info[5], image,
                                                       macros, devices::KeyboardModeCodes(lists));
    // A surplus means nothing was sent, so the command returns before the position memory is
    // touched or saved.
    if (sent.surplusEvents > 0) {
        err << "holtactl: the macros do not fit the keyboard: " << sent.surplusEvents
            << " events too many; nothing was sent\n";
        return kExitFailure;
    }
    // Only when the key table went out is the memory told which key bytes are now on the keyboard.
    if (sent.keysWritten) {
        positions.Written(maps, sent.keys.bytes);
    }
    // This runs before the download result is checked, so the saved memory matches keys already
    // written even if a later stage failed. A save failure only prints a warning and does not
    // change the exit code.
    if (!folders.EnsureUserDeviceFolder(store::kKeyboardFolder) ||
        !devices::SaveKeyPositionMemory(positionsFile, positions)) {
        err << "holtactl: the key positions could not be saved to " << positionsFile.string() << '\n';
    }
    if (sent.result != link::kOk) {
        // failedStage names the part of the download that went wrong.
        err << "holtactl: downloading the " << sent.failedStage << " failed: " << ResultLine(sent.result)
            << '\n';
        return kExitFailure;
    }
    out << "keys and macros: downloaded (" << image.keys.size() << " keys)\n";
    out << "settings: downloaded to onboard profile " << static_cast<int>(sent.onboardProfile) << '\n';
    out << "key colours: custom group " << image.customGroup << " written\n";
    return kExitOk;
}

} // namespace holta::cli
