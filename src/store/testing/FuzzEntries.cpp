/*
 * Fuzz entry points that push raw bytes through the store's real readers and writers, each
 * returning false when an invariant breaks. The helpers work as a set: AsText views the input as
 * text, Reset empties the sandbox between cases, Put plants the bytes as a file, and StillParses
 * checks that a rewritten file is still JSON. FuzzJsonDocument round-trips a document, and
 * FuzzProfileFile feeds the same bytes to the keyboard, mouse and headset profile classes in turn.
 * FuzzMacroImage walks the built macro image byte by byte. FuzzStoreLists plants the bytes as
 * every list and settings file and checks that nothing stray appears afterwards.
 */
#include "store/testing/FuzzEntries.h"

#include "store/AtomicFile.h"
#include "store/AudioLightFile.h"
#include "store/HeadsetProfile.h"
#include "store/JsonFileHelper.h"
#include "store/KeyboardProfile.h"
#include "store/LanguageFiles.h"
#include "store/LightNameLists.h"
#include "store/MacroStore.h"
#include "store/MouseProfile.h"
#include "store/PaletteFile.h"
#include "store/ProfileList.h"
#include "store/UpdateDateFile.h"

#include <string_view>
#include <system_error>

namespace holta::store::testing {

namespace fs = std::filesystem;

namespace {

// The view shares the input's memory without a copy, so it is valid only while the span's bytes
// live.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Clearing first keeps files written by an earlier case out of this one; both calls ignore errors.
void Reset(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
}

void Put(const fs::path& file, std::string_view text) {
    (void)WriteFileAtomically(file, text); // a failed write only makes the case smaller
}

// A missing file passes, because only a file that is present has to parse.
bool StillParses(const fs::path& file) {
    std::error_code error;
    return !fs::exists(file, error) || ReadJsonFileWithStatus(file).status == JsonReadStatus::Ok;
}

// Reads every section of the shared base, then writes back a changed light record and key list, so
// the later save sees modified data. The cast wraps selectItem 255 to 0.
void ExerciseBase(CBasicProfiledata& profile) {
    LightInfoRecord light = profile.ReadLightInfo();
    (void)profile.ReadAudioLightInfo();
    (void)profile.ReadLightList();
    std::vector<KeyMapEntry> keys = profile.ReadKeyList();
    (void)profile.LoadLightCatalogue(profile.GetLightCataloguePath());
    (void)profile.ReadLedEffectSteps();
    light.selectItem = static_cast<std::uint8_t>(light.selectItem + 1);
    profile.WriteLightInfo(light);
    // An empty key list is written back unchanged.
    if (!keys.empty()) {
        keys.front().current.code = KeyCode{0x20, 0, 0x04};
    }
    profile.WriteKeyList(keys);
}

} // namespace

bool FuzzJsonDocument(std::span<const std::uint8_t> bytes) {
    const JsonReadResult first = ParseJsonText(AsText(bytes));
    // A failed parse must leave a null value behind.
    if (first.status != JsonReadStatus::Ok) {
        return first.value.isNull();
    }
    // Whatever was read can be written and read back. Text that is not valid
    // UTF-8 is escaped on writing, which may merge keys that differed only in
    // invalid bytes; from the first rewrite on, the stored form is stable.
    const std::string text = FormatJsonDocument(first.value);
    const JsonReadResult second = ParseJsonText(text);
    if (second.status != JsonReadStatus::Ok) {
        return false;
    }
    // The second and third formatting must give the same text, which checks the stable stored form
    // described above.
    const std::string again = FormatJsonDocument(second.value);
    const JsonReadResult third = ParseJsonText(again);
    return third.status == JsonReadStatus::Ok && FormatJsonDocument(third.value) == again;
}

// The same bytes serve as the default profile, the light catalogue and the profile itself. The
// profile file is planted again before each class, so one class's save never feeds the next.
bool FuzzProfileFile(std::span<const std::uint8_t> bytes, const fs::path& sandbox) {
    Reset(sandbox);
    const fs::path file = sandbox / "profile.Json";
    Put(sandbox / "default.Json", AsText(bytes));
    Put(sandbox / "tilmo_light.config", AsText(bytes));
    bool ok = true;

    Put(file, AsText(bytes));
    CKeyboardProfiledata keyboard;
    keyboard.SetDefaultProfilePath(sandbox / "default.Json");
    keyboard.SetProfilePath(file);
    keyboard.SetLightCataloguePath(sandbox / "tilmo_light.config");
    (void)keyboard.LoadProfile(file);
    ExerciseBase(keyboard);
    (void)keyboard.ReadKeyboardSystem();
    const int group = keyboard.ReadCustomGroup();
    (void)keyboard.ReadCustomColours(group, 170);
    // Masking keeps the group read back from the file within one byte.
    keyboard.WriteCustomColours(group & 0xFF, {CustomColour{1, 2, 3, 4}});
    // SaveProfile runs before ok is looked at, so each later class still saves even after an
    // earlier failure.
    ok = keyboard.SaveProfile() && StillParses(file) && ok;

    Put(file, AsText(bytes));
    CMouseProfiledata mouse;
    mouse.SetDefaultProfilePath(sandbox / "default.Json");
    mouse.SetProfilePath(file);
    (void)mouse.LoadProfile(file);
    ExerciseBase(mouse);
    std::vector<DpiStage> stages = mouse.ReadDpiStages();
    // resize pads with default stages or cuts the list down, giving exactly five stages.
    stages.resize(5);
    mouse.WriteDpiStages(stages);
    mouse.SetActiveStage(mouse.GetActiveStage());
    mouse.WriteMouseSystem(mouse.ReadMouseSystem());
    (void)mouse.ReadCorrectInfo();
    ok = mouse.SaveProfile() && StillParses(file) && ok;

    Put(file, AsText(bytes));
    CHs6533Profiledata headset;
    headset.SetDefaultProfilePath(sandbox / "default.Json");
    headset.SetProfilePath(file);
    (void)headset.LoadProfile(file);
    (void)headset.LoadScratchProfile(file);
    const HeadsetSystemRecord system = headset.ReadHeadsetSystem();
    (void)headset.ReadEqBands(system.eqType);
    (void)headset.ReadCustomEqBands(system.customEqSelectIndex);
    headset.WriteCustomEqNames(headset.ReadCustomEqNames());
    headset.WriteScratchKeyList(headset.ReadScratchKeyList());
    // The scratch copy goes to its own file, and StillParses checks only the profile file.
    ok = headset.SaveProfile() && headset.SaveScratchTo(sandbox / "scratch.Json") && StillParses(file) && ok;
    return ok;
}

bool FuzzMacroImage(std::span<const std::uint8_t> bytes) {
    // With fewer than two bytes there are no sizes to pick, and the case counts as passed.
    if (bytes.size() < 2) {
        return true;
    }
    // area is byte 0 times 128, from 0 to 32640; for example, byte 0 = 3 gives 384. macros is byte
    // 1 modulo 41, from 0 to 40; for example, 85 gives 3.
    const std::size_t area = std::size_t{bytes[0]} * 128;
    const std::size_t macros = bytes[1] % 41;
    const Json::Value events = ParseJsonText(AsText(bytes.subspan(2))).value;
    // Text that is not an object gives a null list, and each macro gets the same list.
    const Json::Value list = events.isObject() ? events.get("Events", Json::Value()) : Json::Value();
    const std::vector<Json::Value> blocks(macros, list);
    const MacroImage image = BuildEventImage(blocks, area);
    // Only a Built image is walked. The other statuses need only their own consistency:
    // NothingToSend with zero macros and no bytes, and TooLarge with no bytes and a positive
    // surplus.
    switch (image.status) {
    case MacroImageStatus::NothingToSend:
        return macros == 0 && image.bytes.empty();
    case MacroImageStatus::TooLarge:
        return image.bytes.empty() && image.surplusEvents > 0;
    case MacroImageStatus::OutOfMemory:
        return true;
    case MacroImageStatus::Built:
        break;
    }
    const std::vector<std::uint8_t>& b = image.bytes;
    // Reads a little-endian 16-bit word; for example, bytes 0x10 and 0x01 give 272.
    const auto word = [&b](std::size_t at) { return static_cast<std::size_t>(b[at] | (b[at + 1] << 8)); };
    // The header takes 16 bytes plus a 2-byte offset per macro, and the image may not exceed the
    // area. The first two bytes are fixed, the word at 2 holds the total size, and the word at 4
    // holds the macro count.
    if (b.size() < 16 + 2 * macros || b.size() > area || b[0] != 0xAA || b[1] != 0x55 ||
        word(2) != b.size() || word(4) != macros) {
        return false;
    }
    // Walks the blocks in order. Each table entry must point where the previous block ended, and
    // each block is 4 bytes plus 4 bytes per unit counted by its first word. Example: with one
    // macro the table ends at 18, so the entry must be 18; if the word at 18 is 2, the block ends
    // at 30, and the size must be 30.
    std::size_t expected = 16 + 2 * macros;
    for (std::size_t i = 0; i < macros; ++i) {
        // The bound is checked before the block's count word is read.
        if (word(16 + 2 * i) != expected || expected + 4 > b.size()) {
            return false;
        }
        expected += 4 + 4 * word(expected);
    }
    // The blocks must fill the image exactly, with no trailing bytes.
    return expected == b.size();
}

bool FuzzStoreLists(std::span<const std::uint8_t> bytes, const fs::path& sandbox) {
    Reset(sandbox);
    const fs::path user = sandbox / "user";
    const fs::path device = user / "keyboard";
    const fs::path shipped = sandbox / "default";
    std::error_code ignored;
    fs::create_directories(device, ignored);
    fs::create_directories(shipped, ignored);
    // Every list and settings file, in the device, user and shipped folders, gets the same bytes.
    for (const char* name : {"ProfileList.ini", "macro.config", "tilmo_light.config", "tilmo_macro.config"}) {
        Put(device / name, AsText(bytes));
    }
    for (const char* name : {"color_option_info.config", "AudioFile.json", "updatetime.config"}) {
        Put(user / name, AsText(bytes));
    }
    for (const char* name : {"keyboard.Json", "default_light.json", "Language.config", "AudioFile.json"}) {
        Put(shipped / name, AsText(bytes));
    }
    // The config folder is passed but not created here.
    const DataFolders folders(shipped, user, sandbox / "config");

    CProfileList profiles(1, device, shipped / "keyboard.Json");
    (void)profiles.InitProfileList(); // damaged lists are the point here; the checks come below
    (void)profiles.AddProfile();
    (void)profiles.CopyProfile();
    (void)profiles.RenameProfile("renamed");
    (void)profiles.ImportProfile(shipped / "keyboard.Json");
    (void)profiles.ResetProfile();
    (void)profiles.ExportProfile(sandbox / "export.json");
    (void)profiles.DeleteProfile();
    // Queries each index the list reports after the delete.
    for (int i = 0; i < profiles.GetProfileCount(); ++i) {
        (void)profiles.GetProfileFilePath(i);
    }

    CMacroStore macros(device);
    (void)macros.BuildMacroImage({0, 1, 2, 0}, 255 * 128);
    (void)macros.NewMacro();
    (void)macros.SaveMacro(0, {MacroEvent{10, 4, true, 50}});
    (void)macros.RenameMacro(1, "x");
    (void)macros.ExportMacro(0, sandbox / "export.mac");
    (void)macros.ImportMacro(shipped / "keyboard.Json");
    (void)macros.DeleteMacro(0);
    (void)macros.BuildMacroImage({0, 1, 2, 0}, 255 * 128);

    (void)ReadLanguageList(shipped / "Language.config");
    (void)CPaletteFile(folders).Load();
    (void)CPaletteFile(folders).SavePresets({}, 0);
    (void)SaveAudioLight(folders, LoadAudioLight(folders));
    (void)ReadUpdateDate(user);
    // Loads the light name lists for models 0 through 3.
    for (int model = 0; model < 4; ++model) {
        (void)LoadLightNameLists(folders, kKeyboardFolder, model);
    }

    // Nothing may appear beside the sandbox's own folders and files.
    for (const auto& entry : fs::directory_iterator(sandbox, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name != "user" && name != "default" && name != "config" && name != "export.json" &&
            name != "export.mac") {
            return false;
        }
    }
    for (const auto& entry : fs::directory_iterator(user, ignored)) {
        // Regular files may appear under user, but the only folder allowed there is keyboard.
        if (entry.is_directory() && entry.path().filename() != "keyboard") {
            return false;
        }
    }
    return true;
}

} // namespace holta::store::testing
