/*
 * Checks the settings file readers and writers: palette colours, ARGB text, the stored update
 * date, the language list and the stored language choice, audio light styles and the light name
 * lists. Each fixture test works in a fresh temporary tree, where shipped files sit in "default",
 * user files in "user" and settings in "config". The tests cover both first use, where a user file
 * is copied or rebuilt from its shipped file, and later use, where saved values must read back and
 * keep neighbouring data. Free functions take either a single folder or the DataFolders built by
 * Folders().
 */
#include "TempFolder.h"
#include "store/AudioLightFile.h"
#include "store/JsonFileHelper.h"
#include "store/LanguageFiles.h"
#include "store/LightNameLists.h"
#include "store/PaletteFile.h"
#include "store/UpdateDateFile.h"

#include <ctime>
#include <gtest/gtest.h>

namespace holta::store {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Shipped data in <tmp>/default, user data in <tmp>/user, config in <tmp>/config.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // "config" is not created here; the language test relies on StoreLanguageId succeeding
        // without it.
        std::filesystem::create_directories(m_root / "default");
        std::filesystem::create_directories(m_root / "user" / "mouse");
        std::filesystem::create_directories(m_root / "user" / "HD");
    }
    [[nodiscard]] DataFolders Folders() const {
        // Argument order is shipped, user, then config folder.
        return DataFolders(m_root / "default", m_root / "user", m_root / "config");
    }

    TempFolder m_root;
};

TEST_F(SettingsFixture, PaletteFirstUseCopiesTheShippedFile) {
    // No user palette exists yet, so Load must read this shipped file and leave a copy of it in
    // the user folder.
    WriteText(m_root / "default" / "color_option_info.config",
              R"({"coloroptioninfo":{"palletDialogcoloroption":[{"color":"FF00FF00"},{}],
                  "palletDialogcoloroption_selectitem":1,
                  "palletDialogcollectcoloroption":[{"color":"80112233","UserData":"1"}]}})");
    const CPaletteFile file(Folders());
    const Palette palette = file.Load();
    EXPECT_EQ(palette.presets[0], 0xFF00FF00U);
    EXPECT_FALSE(palette.presets[1]); // no colour: the dialog keeps its own
    // Slots past those listed in the file stay empty too.
    EXPECT_FALSE(palette.presets[19]);
    EXPECT_EQ(palette.presetSelection, 1);
    EXPECT_EQ(palette.saved[0], 0x80112233U);
    EXPECT_EQ(palette.savedUserData[0], "1");
    EXPECT_EQ(ReadJsonFile(m_root / "user" / "color_option_info.config"),
              ReadJsonFile(m_root / "default" / "color_option_info.config"));
}

TEST_F(SettingsFixture, PaletteSavesPresetsAndSavedColours) {
    const CPaletteFile file(Folders());
    // All slots are zero except slot 3.
    std::array<std::uint32_t, kPaletteSlots> colours{};
    colours[3] = 0xFFFF0000;
    ASSERT_TRUE(file.SavePresets(colours, 3));
    // Loading between the two saves checks that SaveSaved keeps the presets written by
    // SavePresets.
    Palette palette = file.Load();
    palette.saved[2] = 0xFF123456;
    palette.savedUserData[2] = "1";
    palette.savedSelection = 2;
    ASSERT_TRUE(file.SaveSaved(palette));
    const Palette again = file.Load();
    EXPECT_EQ(again.presets[3], 0xFFFF0000U);
    EXPECT_EQ(again.presets[0], 0U);
    EXPECT_EQ(again.presetSelection, 3);
    EXPECT_EQ(again.saved[2], 0xFF123456U);
    EXPECT_EQ(again.savedSelection, 2);
    const Json::Value stored = ReadJsonFile(m_root / "user" / "color_option_info.config");
    // Colours are stored as eight uppercase hex digits, as FormatArgb produces.
    EXPECT_EQ(stored["coloroptioninfo"]["palletDialogcoloroption"][3]["color"], "FFFF0000");
    EXPECT_EQ(stored["coloroptioninfo"]["palletDialogcollectcoloroption"][2]["UserData"], "1");
}

// JSON text with key "c" and the expected parse; nullopt means ParseArgb rejects the value.
struct ArgbCase {
    const char* json;
    std::optional<std::uint32_t> value;
};

// Lets gtest name and print each case by a Label of its JSON instead of raw bytes.
void PrintTo(const ArgbCase& c, std::ostream* os) {
    *os << test::Label(c.json);
}

class ArgbParse : public ::testing::TestWithParam<ArgbCase> {};

TEST_P(ArgbParse, ReadsHexText) {
    EXPECT_EQ(ParseArgb(ParseJsonText(GetParam().json).value["c"]), GetParam().value) << GetParam().json;
}

// Hex digits are read up to the first non-hex character, so "FFZZ" gives 0xFF and "" gives 0; nine
// digits saturate at 0xFFFFFFFF; a number instead of a string, or a missing key, yields nullopt.
INSTANTIATE_TEST_SUITE_P(Texts, ArgbParse,
                         ::testing::Values(ArgbCase{R"({"c":"FF00FF00"})", 0xFF00FF00U},
                                           ArgbCase{R"({"c":"ff0000ff"})", 0xFF0000FFU},
                                           ArgbCase{R"({"c":"FFZZ"})", 0xFFU}, ArgbCase{R"({"c":""})", 0U},
                                           ArgbCase{R"({"c":"123456789"})", 0xFFFFFFFFU},
                                           ArgbCase{R"({"c":4278255360})", std::nullopt},
                                           ArgbCase{R"({})", std::nullopt}));

TEST(PaletteFormat, EightUppercaseDigits) {
    EXPECT_EQ(FormatArgb(0xFFFF0000U), "FFFF0000");
    EXPECT_EQ(FormatArgb(0x0000abcdU), "0000ABCD");
}

// Builds noon local time; `tm_isdst = -1` lets mktime decide daylight saving, and noon keeps a
// one-hour shift from changing the day.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST_F(SettingsFixture, UpdateDateWithoutAStoredDateStoresToday) {
    // The clock is injected so the stored date does not depend on when the test runs.
    const StoreClock clock = [] { return LocalTime(2019, 3, 7); };
    WriteText(m_root / "user" / "updatetime.config", R"({"other":1})");
    // Month and day are written without zero padding.
    EXPECT_EQ(ReadUpdateDate(m_root / "user", clock), "2019-3-7");
    // The file holds only the new date afterwards; the existing "other" key is not kept.
    EXPECT_EQ(ReadJsonFile(m_root / "user" / "updatetime.config"),
              ParseJsonText(R"({"updatelasttime":{"value":"2019-3-7"}})").value);
    const StoreClock later = [] { return LocalTime(2020, 12, 31); };
    // Once stored, a later clock does not change what is read; only WriteUpdateDate replaces the
    // date.
    EXPECT_EQ(ReadUpdateDate(m_root / "user", later), "2019-3-7");
    ASSERT_TRUE(WriteUpdateDate(m_root / "user", later));
    EXPECT_EQ(ReadUpdateDate(m_root / "user", clock), "2020-12-31");
}

TEST_F(SettingsFixture, LanguageListAndStoredChoice) {
    WriteText(m_root / "Language.config", R"({"Language":[{"Language_ID":1033,"Language_name":"en",
        "Language_file":"en.json","Language_text":"English"},{"Language_ID":2052,"Language_text":"Chinese"},7]})");
    const std::vector<LanguageEntry> languages = ReadLanguageList(m_root / "Language.config");
    // The bare 7 still counts as an entry, so there are three.
    ASSERT_EQ(languages.size(), 3U);
    EXPECT_EQ(languages[0], (LanguageEntry{1033, "en", "en.json", "English"}));
    EXPECT_EQ(LanguageIndexOf(languages, 2052), 1);
    // An unknown id and no id both fall back to index 0.
    EXPECT_EQ(LanguageIndexOf(languages, 9999), 0);
    EXPECT_EQ(LanguageIndexOf(languages, std::nullopt), 0);
    // A missing file gives an empty list rather than an error.
    EXPECT_TRUE(ReadLanguageList(m_root / "missing.config").empty());

    const CLanguageSetting setting(m_root / "config");
    // No settings file exists yet, so there is no stored id.
    EXPECT_FALSE(setting.ReadLanguageId());
    ASSERT_TRUE(setting.StoreLanguageId(2052));
    EXPECT_EQ(setting.ReadLanguageId(), 2052);
    EXPECT_EQ(ReadText(setting.FilePath()), "[General]\nLANGUAGE=2052\n");
}

TEST_F(SettingsFixture, LanguageSettingKeepsOtherLines) {
    const CLanguageSetting setting(m_root / "config");
    std::filesystem::create_directories(m_root / "config");
    // Only the LANGUAGE line under [General] counts; the one under [Skin] is ignored, and "junk"
    // reads as no id.
    WriteText(setting.FilePath(), "[Skin]\nLANGUAGE=5\n[General]\ngeometry=1\nLANGUAGE=junk\n");
    EXPECT_FALSE(setting.ReadLanguageId());
    ASSERT_TRUE(setting.StoreLanguageId(1031));
    // The store rewrites that single line in place and keeps every other line and section.
    EXPECT_EQ(ReadText(setting.FilePath()), "[Skin]\nLANGUAGE=5\n[General]\ngeometry=1\nLANGUAGE=1031\n");
    EXPECT_EQ(setting.ReadLanguageId(), 1031);
}

TEST_F(SettingsFixture, AudioLightFallsBackToTheShippedFile) {
    WriteText(m_root / "default" / "AudioFile.json", R"({"Device":{"AudioLightInfo":{"nAudioStyle":2,
        "nStyleName1":"A","nStyleName4":"D","nStyleR3":9,"nStyleG0":"x"}}})");
    // The unreadable user file is set aside with an ".unreadable" suffix and rebuilt from the
    // shipped one.
    WriteText(m_root / "user" / "AudioFile.json", "{ damaged");
    AudioLightSettings settings = LoadAudioLight(Folders());
    EXPECT_EQ(settings.style, 2);
    EXPECT_EQ(settings.styles[0].name, "A");
    EXPECT_EQ(settings.styles[3].name, "D");
    EXPECT_EQ(settings.styles[3].red, 9);
    EXPECT_EQ(settings.styles[0].green, 0);
    EXPECT_EQ(ReadText(m_root / "user" / "AudioFile.json.unreadable"), "{ damaged");
    EXPECT_EQ(ReadJsonFile(m_root / "user" / "AudioFile.json")["Device"]["AudioLightInfo"]["nAudioStyle"], 2);

    settings.style = 1;
    settings.styles[1] = AudioStyle{"Beat", 1, 2, 3};
    ASSERT_TRUE(SaveAudioLight(Folders(), settings));
    EXPECT_EQ(LoadAudioLight(Folders()), settings);
    // With nAudioStyle and four fields per style, 17 keys fits four styles.
    EXPECT_EQ(ReadJsonFile(m_root / "user" / "AudioFile.json")["Device"]["AudioLightInfo"].size(), 17U);
}

TEST_F(SettingsFixture, NameListsPerModelAndKind) {
    // Lists are indexed by model, so model 1 reads the second inner list; "visible" is accepted as
    // true or as 1.
    WriteText(m_root / "default" / "default_light.json", R"({
        "DefaultLightName":[[{"LightName":"K","visible":true,"value":1}],
                            [{"LightName":"Wave","visible":1,"value":1},{"LightName":"Hidden","visible":0,"value":7}]],
        "AreaLightName":[[],[{"LightName":"Logo"}]]})");
    WriteText(
        m_root / "user" / "mouse" / "tilmo_light.config",
        R"({"LightInfo":[[{"LightName":"Other model"}],[{"LightName":"Mine","Guid":"g"},{"LightName":"Two"},{"LightName":"Three"}]]})");
    // For the mouse folder macro names come from macro.config, so tilmo_macro.config is ignored;
    // for the headset folder tilmo_macro.config is the one read.
    WriteText(m_root / "user" / "mouse" / "macro.config", R"({"MacroInfo":[{"MacroName":"m1"}]})");
    WriteText(m_root / "user" / "mouse" / "tilmo_macro.config", R"({"MacroInfo":[{"MacroName":"wrong"}]})");
    WriteText(m_root / "user" / "HD" / "tilmo_macro.config", R"({"MacroInfo":[{"MacroName":"hd"}]})");

    const LightNameLists mouse = LoadLightNameLists(Folders(), kMouseFolder, 1);
    EXPECT_EQ(mouse.effectNames, (std::vector<std::string>{"Wave", "Hidden"}));
    EXPECT_EQ(mouse.effectVisible, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(mouse.effectCodes, (std::vector<std::int32_t>{1, 7}));
    EXPECT_EQ(mouse.areaNames, std::vector<std::string>{"Logo"});
    EXPECT_EQ(mouse.macroNames, std::vector<std::string>{"m1"});
    // The custom effect at position 2 of the catalogue is effect index 12.
    ASSERT_EQ(mouse.customEffectNames.size(), 3U);
    EXPECT_EQ(mouse.customEffectNames[12 - kFirstCustomEffect], "Three");

    const LightNameLists headset = LoadLightNameLists(Folders(), kHeadsetFolder, 3);
    EXPECT_TRUE(headset.effectNames.empty()); // "DefaultLightName" lacks model 3
    EXPECT_TRUE(headset.effectCodes.empty());
    EXPECT_EQ(headset.macroNames, std::vector<std::string>{"hd"});
}

} // namespace
} // namespace holta::store
