// The shipped default data, read through the same readers the program uses.
#include "TempFolder.h"
#include "store/AudioLightFile.h"
#include "store/HeadsetProfile.h"
#include "store/JsonFileHelper.h"
#include "store/KeyboardProfile.h"
#include "store/LanguageFiles.h"
#include "store/LightNameLists.h"
#include "store/MouseProfile.h"
#include "store/PaletteFile.h"

#include <gtest/gtest.h>
#include <set>

namespace holta::store {
namespace {

using test::TempFolder;

// Key counts and LED counts of the device page table.
constexpr std::size_t kKeyboardKeys = 170;
constexpr std::size_t kMouseKeys = 11;
constexpr std::size_t kMouseLeds = 15;
constexpr std::size_t kMousePadLeds = 15;
constexpr std::size_t kHeadsetLeds = 13;

// Every test here reads the shipped data in place from the folder the build passes in as
// HOLTA_DEFAULT_DATA_DIR; only user-side paths go into temporary folders.
const std::filesystem::path kShipped = HOLTA_DEFAULT_DATA_DIR;

// The shipped folder is only read; the user folder and its config subfolder both point into the
// caller's TempFolder, so any user-side path a reader derives lands there and not among the
// shipped files.
DataFolders Shipped(const TempFolder& user) {
    return DataFolders(kShipped, user.Path(), user.Path() / "config");
}

// Loads the default profile of `kind` the way a device page does on first start.
template <typename Profile> Profile LoadDefault(const TempFolder& user, std::string_view kind) {
    Profile profile;
    profile.SetDefaultProfilePath(Shipped(user).DefaultProfilePath(kind));
    // The user folder is fresh, so new.Json has not been written yet; the test relies on
    // LoadProfile still returning an object entry built from the default set above. EXPECT is used
    // rather than ASSERT, so a failed load still returns the profile and the caller's own checks
    // fail next.
    profile.SetProfilePath(user / "new.Json");
    const Json::Value entry = profile.LoadProfile(user / "new.Json");
    EXPECT_TRUE(entry.isObject()) << kind;
    return profile;
}

// A section passes only when its key exists and its value is not null; a section stored as null
// fails here even though isMember alone would accept it.
void ExpectSections(const Json::Value& entry, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        EXPECT_TRUE(entry.isMember(key) && !entry[key].isNull()) << key;
    }
}

// Every entry in the folder, Language.config included, must parse as JSON and match
// FormatJsonDocument of its own parsed value byte for byte. A save of unchanged data then
// reproduces the shipped file, and any hand edit with other spacing fails.
TEST(ShippedData, EveryFileIsStoredInTheWrittenForm) {
    for (const auto& file : std::filesystem::directory_iterator(kShipped)) {
        const JsonReadResult read = ReadJsonFileWithStatus(file.path());
        ASSERT_EQ(read.status, JsonReadStatus::Ok) << file.path();
        EXPECT_EQ(test::ReadText(file.path()), FormatJsonDocument(read.value)) << file.path();
    }
}

TEST(ShippedData, KeyboardProfileHasEveryKeyAndSection) {
    TempFolder user;
    auto profile = LoadDefault<CKeyboardProfiledata>(user, kKeyboardFolder);
    // The entry is copied before any Read call so that the comparison at the end covers every
    // reader below.
    const Json::Value before = profile.CurrentEntry();
    ExpectSections(
        before, {"LightInfo", "AudioLightInfo", "LightList", "KeyList", "SystemStages", "CustomLightMode"});
    const std::vector<KeyMapEntry> keys = profile.ReadKeyList();
    ASSERT_EQ(keys.size(), kKeyboardKeys);
    // No key is remapped in the default profile: each key's current code equals its default.
    for (const KeyMapEntry& key : keys) {
        EXPECT_EQ(key.current.code, key.defaults.code) << key.current.keyIndex;
    }
    // A few positions of the standard full-size layout.
    EXPECT_EQ(keys[0].defaults.code, (KeyCode{0x20, 0, 0x29})); // Esc
    EXPECT_EQ(keys[16].defaults.code, (KeyCode{0xA0, 0x1B, 0}));
    EXPECT_EQ(keys[19].defaults.code, (KeyCode{0x20, 0, 0}));     // no key here
    EXPECT_EQ(keys[64].defaults.code, (KeyCode{0x20, 0, 0x04}));  // A
    EXPECT_EQ(keys[84].defaults.code, (KeyCode{0x20, 0x02, 0}));  // left Shift
    EXPECT_EQ(keys[105].defaults.code, (KeyCode{0x20, 0x01, 0})); // left Ctrl
    EXPECT_EQ(keys[110].defaults.code, (KeyCode{0xA0, 0x01, 0}));
    EXPECT_EQ(keys[124].defaults.code, (KeyCode{0xD0, 0xA2, 5}));
    EXPECT_EQ(keys[125].defaults.code, (KeyCode{0x20, 0x80, 0})); // right Win
    EXPECT_EQ(keys[169].defaults.code, (KeyCode{0x20, 0, 0}));

    // The record must differ from a value-initialised one, so at least one field came from the
    // file rather than being left at its zero default.
    EXPECT_NE(profile.ReadKeyboardSystem(), KeyboardSystemRecord{});
    EXPECT_EQ(profile.ReadLightList().size(), kKeyboardKeys);
    // The group count is taken from the raw JSON, not from a constant. Each group, however many
    // there are, must yield one colour per key, which is 170 here.
    const int groups = static_cast<int>(before["CustomLightMode"]["LightColorInfo"].size());
    EXPECT_GE(groups, 1);
    for (int g = 0; g < groups; ++g) {
        EXPECT_EQ(profile.ReadCustomColours(g, static_cast<int>(kKeyboardKeys)).size(), kKeyboardKeys);
    }
    // 4 is the top of the 0 to 4 brightness range that the profile check accepts.
    EXPECT_EQ(profile.ReadLightInfo().light, 4);
    // Reading every section found it complete: nothing had to be filled in.
    EXPECT_EQ(profile.CurrentEntry(), before);
}

TEST(ShippedData, MouseProfileHasButtonsStagesAndPresets) {
    TempFolder user;
    auto profile = LoadDefault<CMouseProfiledata>(user, kMouseFolder);
    const Json::Value before = profile.CurrentEntry();
    ExpectSections(before, {"LightInfo", "LightList", "KeyList", "DPIStages", "SystemStages", "ReportStages",
                            "CorrectInfo"});
    const std::vector<KeyMapEntry> keys = profile.ReadKeyList();
    ASSERT_EQ(keys.size(), kMouseKeys);
    EXPECT_EQ(keys[0].defaults.code, (KeyCode{0x10, 0x01, 0}));
    EXPECT_EQ(keys[10].defaults.code, (KeyCode{0x14, 0x78, 0x02}));
    const std::vector<DpiStage> stages = profile.ReadDpiStages();
    ASSERT_EQ(stages.size(), 5U);
    // Stage dpiX values must rise strictly from stage 0 to stage 4. The active check starts at
    // stage 1, so stage 0's active flag is never tested.
    for (std::size_t s = 1; s < stages.size(); ++s) {
        EXPECT_GT(stages[s].dpiX, stages[s - 1].dpiX);
        EXPECT_EQ(stages[s].active, 1);
    }
    // The active stage must be an index into the five stages, from 0 to 4.
    EXPECT_GE(profile.GetActiveStage(), 0);
    EXPECT_LT(profile.GetActiveStage(), 5);
    const MouseSystemRecord system = profile.ReadMouseSystem();
    EXPECT_GT(system.doubleClickTime, 0);
    EXPECT_LE(system.reportRate, 4);
    EXPECT_FALSE(profile.ReadCorrectInfo().empty());
    EXPECT_EQ(profile.ReadLightList().size(), kMouseLeds);
    EXPECT_EQ(profile.CurrentEntry(), before);
}

TEST(ShippedData, MousePadProfileHasItsLights) {
    TempFolder user;
    // The mouse pad is loaded through the base profile class, so only the two sections that class
    // reads are required.
    auto profile = LoadDefault<CBasicProfiledata>(user, kMousePadFolder);
    ExpectSections(profile.CurrentEntry(), {"LightInfo", "LightList"});
    EXPECT_EQ(profile.ReadLightList().size(), kMousePadLeds);
}

TEST(ShippedData, HeadsetProfileHasTwelvePresetsOfTenBands) {
    TempFolder user;
    auto profile = LoadDefault<CHs6533Profiledata>(user, kHeadsetFolder);
    const Json::Value before = profile.CurrentEntry();
    ExpectSections(before, {"LightInfo", "LightList", "SystemSetStages", "EQHzValueInfo",
                            "CustomEQHzValueInfo", "CustomEQNameInfo"});
    // Presets are read at indexes 1 to 12 and index 0 is never checked, so EQHzValueInfo needs at
    // least 13 entries. A missing index on the const value reads as null with size 0, and the
    // ASSERT fails.
    for (int preset = 1; preset <= 12; ++preset) {
        ASSERT_EQ(before["EQHzValueInfo"][preset].size(), 10U) << preset;
        EXPECT_EQ(profile.ReadEqBands(preset).size(), 10U);
    }
    EXPECT_EQ(profile.ReadEqBands(1), (std::vector<std::int32_t>{7, 11, 2, -3, -1, 4, 9, 12, 9, 5}));
    // Preset 5 is flat: ten zero bands.
    EXPECT_EQ(profile.ReadEqBands(5), std::vector<std::int32_t>(10, 0));
    EXPECT_EQ(profile.ReadEqBands(12), (std::vector<std::int32_t>{2, 1, -2, -4, -8, 4, 12, 16, 18, 15}));
    const HeadsetSystemRecord system = profile.ReadHeadsetSystem();
    // eqType must name one of the twelve presets checked above.
    EXPECT_GE(system.eqType, 1);
    EXPECT_LE(system.eqType, 12);
    // No custom EQ names are shipped, so the list reads back empty.
    EXPECT_TRUE(profile.ReadCustomEqNames().empty());
    EXPECT_EQ(profile.ReadLightList().size(), kHeadsetLeds);
    EXPECT_EQ(profile.CurrentEntry(), before);
}

TEST(ShippedData, EffectNamesForEveryModel) {
    TempFolder user;
    const struct {
        std::string_view kind;
        int model;
        std::size_t minimum;
    } models[] = {{kKeyboardFolder, kKeyboardModel, 31},
                  {kMouseFolder, kMouseModel, 10},
                  {kMousePadFolder, kMousePadModel, 9},
                  {kHeadsetFolder, kHeadsetModel, 9}};
    for (const auto& model : models) {
        const LightNameLists lists = LoadLightNameLists(Shipped(user), model.kind, model.model);
        EXPECT_GE(lists.effectNames.size(), model.minimum) << model.kind;
        // A model may list effect names past kFirstCustomEffect, but at most 21 past it, because
        // the size must stay below kFirstCustomEffect + 22.
        EXPECT_LT(lists.effectNames.size(), static_cast<std::size_t>(kFirstCustomEffect) + 22) << model.kind;
        // The visibility and code lists are parallel to the names: each position describes the
        // same effect.
        EXPECT_EQ(lists.effectVisible.size(), lists.effectNames.size());
        EXPECT_EQ(lists.effectCodes.size(), lists.effectNames.size());
        EXPECT_FALSE(lists.areaNames.empty()) << model.kind;
        for (const std::string& name : lists.effectNames) {
            EXPECT_FALSE(name.empty());
        }
    }
    // The keyboard's minimum of 31 names above guarantees that indexes 29 and 30 exist.
    const LightNameLists keyboard = LoadLightNameLists(Shipped(user), kKeyboardFolder, kKeyboardModel);
    EXPECT_EQ(keyboard.effectCodes[29], 0xFE); // host-driven effects
    EXPECT_EQ(keyboard.effectCodes[30], 0xFE);
    // The mouse's built-in effects are exactly those below the first custom index.
    EXPECT_EQ(LoadLightNameLists(Shipped(user), kMouseFolder, kMouseModel).effectNames.size(),
              static_cast<std::size_t>(kFirstCustomEffect));
}

TEST(ShippedData, LanguagesAudioStylesAndPalette) {
    const std::vector<LanguageEntry> languages = ReadLanguageList(kShipped / "Language.config");
    ASSERT_GE(languages.size(), 2U);
    std::set<std::int32_t> ids;
    for (const LanguageEntry& language : languages) {
        // insert reports false for a repeat, so each language id must be unique.
        EXPECT_TRUE(ids.insert(language.id).second) << language.id;
        EXPECT_FALSE(language.name.empty());
        EXPECT_FALSE(language.file.empty());
        EXPECT_FALSE(language.text.empty());
    }
    EXPECT_TRUE(ids.count(1033) == 1 && ids.count(2052) == 1); // English, Simplified Chinese

    TempFolder user;
    const AudioLightSettings audio = LoadAudioLight(Shipped(user));
    // Both style and the per-channel values below are held to small fixed ranges: the style index
    // to at most 3, each channel of a style to at most 9.
    EXPECT_LE(audio.style, 3);
    for (const AudioStyle& style : audio.styles) {
        EXPECT_FALSE(style.name.empty());
        EXPECT_LE(style.red, 9);
        EXPECT_LE(style.green, 9);
        EXPECT_LE(style.blue, 9);
    }

    const Palette palette = CPaletteFile(Shipped(user)).Load();
    std::set<std::uint32_t> colours;
    for (const auto& colour : palette.presets) {
        // Each preset is optional; every one must be set before its value is read.
        ASSERT_TRUE(colour);
        EXPECT_EQ(*colour >> 24, 0xFFU); // opaque
        colours.insert(*colour);
    }
    // The set drops repeats, so this needs exactly kPaletteSlots distinct colours among the
    // presets.
    EXPECT_EQ(colours.size(), kPaletteSlots);
}

} // namespace
} // namespace holta::store
