/*
 * Checks the profile data classes, which hold one Device entry of a profile document in memory. A
 * profile is loaded from its file, or built from the first Device entry of a default file when the
 * file is absent or unreadable. Typed Read and Write calls convert between that entry and records,
 * clamping values and falling back to defaults on wrong JSON types, and SaveProfile writes the
 * entry back while keeping the rest of the document. Keyboard, mouse and headset classes add their
 * own sections, and a scratch entry lets another profile be edited without disturbing the current
 * one.
 */
#include "TempFolder.h"
#include "store/HeadsetProfile.h"
#include "store/JsonFileHelper.h"
#include "store/KeyboardProfile.h"
#include "store/MouseProfile.h"

#include <gtest/gtest.h>

namespace holta::store {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Fails the current test when the text does not parse, but still returns the value.
Json::Value Parse(const char* text) {
    JsonReadResult result = ParseJsonText(text);
    EXPECT_EQ(result.status, JsonReadStatus::Ok) << text;
    return result.value;
}

// A user folder with a default profile file beside it.
class ProfileFixture : public ::testing::Test {
protected:
    // The default keyboard entry has SelectItem 3, Light 4 and one key whose assignment equals its
    // default. The profile then points at p.Json, which does not exist yet.
    void SetUp() override {
        WriteText(m_folder / "default.Json",
                  R"({"Device":[{"LightInfo":{"SelectItem":3,"Light":4,"MultiColor":1},
                                 "KeyList":[{"Assignment":2097193,"DefaultAssignment":2097193}]}]})");
        m_profile.SetDefaultProfilePath(m_folder / "default.Json");
        m_profile.SetProfilePath(m_folder / "p.Json");
    }

    TempFolder m_folder;
    CKeyboardProfiledata m_profile;
};

// Loading a missing file returns the default entry and writes a new p.Json whose Device[0] is that
// entry.
TEST_F(ProfileFixture, MissingProfileFileIsCreatedFromTheDefaultEntry) {
    const Json::Value entry = m_profile.LoadProfile(m_folder / "p.Json");
    EXPECT_EQ(entry["LightInfo"]["SelectItem"].asInt(), 3);
    EXPECT_EQ(ReadJsonFile(m_folder / "p.Json")["Device"][0], entry);
}

// The broken text is moved to p.Json.unreadable, and p.Json is then rebuilt from the default
// (Light 4).
TEST_F(ProfileFixture, UnparsableProfileFileIsKeptAsideNotOverwritten) {
    WriteText(m_folder / "p.Json", "{\"Device\": [ {\"LightInfo\": ");
    const Json::Value entry = m_profile.LoadProfile(m_folder / "p.Json");
    EXPECT_EQ(entry["LightInfo"]["Light"].asInt(), 4);
    EXPECT_EQ(ReadText(m_folder / "p.Json.unreadable"), "{\"Device\": [ {\"LightInfo\": ");
    EXPECT_EQ(ReadJsonFile(m_folder / "p.Json")["Device"][0], entry);
}

// Only Device[0] is edited, with Light going from 1 to 2; profilename, profileUUID, Extra and
// Device[1] come back unchanged.
TEST_F(ProfileFixture, SaveKeepsOtherEntriesAndTopLevelMembers) {
    WriteText(m_folder / "p.Json", R"({"profilename":"Work","profileUUID":"u1","Extra":[1,2],
                                      "Device":[{"LightInfo":{"Light":1}},{"Other":"kept"}]})");
    (void)m_profile.LoadProfile(m_folder / "p.Json");
    LightInfoRecord light = m_profile.ReadLightInfo();
    light.light = 2;
    m_profile.WriteLightInfo(light);
    ASSERT_TRUE(m_profile.SaveProfile());
    const Json::Value saved = ReadJsonFile(m_folder / "p.Json");
    EXPECT_EQ(saved["profilename"], "Work");
    EXPECT_EQ(saved["profileUUID"], "u1");
    EXPECT_EQ(saved["Extra"], Parse("[1,2]"));
    EXPECT_EQ(saved["Device"][1], Parse(R"({"Other":"kept"})"));
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["Light"], 2);
}

// A top-level array is not a usable profile document, so it is kept aside as .unreadable and a new
// document is written with the entry as Device[0].
TEST_F(ProfileFixture, SavingToANonObjectDocumentKeepsItAside) {
    WriteText(m_folder / "p.Json", "[1, 2, 3]");
    EXPECT_TRUE(m_profile.WriteEntryToFile(Parse(R"({"a":1})"), m_folder / "p.Json"));
    EXPECT_EQ(ReadText(m_folder / "p.Json.unreadable"), "[1, 2, 3]");
    EXPECT_EQ(ReadJsonFile(m_folder / "p.Json")["Device"][0]["a"], 1);
}

// An entry without KeyList reads as no keys, yet SaveProfile writes the KeyList member as null.
TEST_F(ProfileFixture, EntryWithoutKeyListReadsEmptyAndSavesNull) {
    WriteText(m_folder / "p.Json", R"({"Device":[{"LightInfo":{}}]})");
    (void)m_profile.LoadProfile(m_folder / "p.Json");
    EXPECT_TRUE(m_profile.ReadKeyList().empty());
    ASSERT_TRUE(m_profile.SaveProfile());
    const Json::Value entry = ReadJsonFile(m_folder / "p.Json")["Device"][0];
    ASSERT_TRUE(entry.isMember("KeyList"));
    EXPECT_TRUE(entry["KeyList"].isNull());
}

// Assignment packs three bytes, high byte first: 66051 = 0x010203 gives {1,2,3} and 2097152 =
// 0x200000 gives {0x20,0,0}. A non-number reads as zeros but keeps its position as keyIndex 1.
// Writing {0x70,4,1} stores 0x700401, and the untouched members go back unchanged.
TEST_F(ProfileFixture, KeyListAssignmentSplitsIntoBytesAndWritesBack) {
    WriteText(
        m_folder / "p.Json",
        R"({"Device":[{"KeyList":[{"Assignment":66051,"DefaultAssignment":2097152},{"Assignment":"bad"}]}]})");
    (void)m_profile.LoadProfile(m_folder / "p.Json");
    std::vector<KeyMapEntry> keys = m_profile.ReadKeyList();
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[0].current.code, (KeyCode{1, 2, 3}));
    EXPECT_EQ(keys[0].defaults.code, (KeyCode{0x20, 0, 0}));
    EXPECT_EQ(keys[1].current.keyIndex, 1);
    EXPECT_EQ(keys[1].current.code, KeyCode{});
    keys[1].current.code = KeyCode{0x70, 4, 1};
    m_profile.WriteKeyList(keys);
    ASSERT_TRUE(m_profile.SaveProfile());
    const Json::Value list = ReadJsonFile(m_folder / "p.Json")["Device"][0]["KeyList"];
    EXPECT_EQ(list[0]["Assignment"], 66051);
    EXPECT_EQ(list[0]["DefaultAssignment"], 2097152);
    EXPECT_EQ(list[1]["Assignment"], 0x700401);
}

// A non-zero MultiColor of 7 reads as 1 and writes back as 1, Red 511 is held at 255, and a string
// Speed reads as 0.
TEST_F(ProfileFixture, LightInfoBooleanReadsNonZeroAndWritesOne) {
    WriteText(m_folder / "p.Json", R"({"Device":[{"LightInfo":{"MultiColor":7,"Red":511,"Speed":"fast"}}]})");
    (void)m_profile.LoadProfile(m_folder / "p.Json");
    LightInfoRecord light = m_profile.ReadLightInfo();
    EXPECT_EQ(light.multiColor, 1);
    EXPECT_EQ(light.red, 255);
    EXPECT_EQ(light.speed, 0);
    m_profile.WriteLightInfo(light);
    EXPECT_EQ(m_profile.CurrentEntry()["LightInfo"]["MultiColor"], 1);
}

// Every reader on a tree whose sections have the wrong JSON types.
TEST_F(ProfileFixture, WrongTypesEverywhereReadAsDefaults) {
    WriteText(m_folder / "p.Json", R"({"Device":[{"LightInfo":"x","AudioLightInfo":[1],"LightList":{"a":1},
        "KeyList":"y","SystemStages":5,"CustomLightMode":[],"DPIStages":"z","CorrectInfo":7,
        "SystemSetStages":true,"EQHzValueInfo":"q","CustomEQHzValueInfo":3,"CustomEQNameInfo":{}}]})");
    (void)m_profile.LoadProfile(m_folder / "p.Json");
    EXPECT_EQ(m_profile.ReadLightInfo(), LightInfoRecord{});
    EXPECT_EQ(m_profile.ReadAudioLightInfo(), AudioLightRecord{});
    EXPECT_TRUE(m_profile.ReadLightList().empty());
    EXPECT_TRUE(m_profile.ReadKeyList().empty());
    EXPECT_EQ(m_profile.ReadKeyboardSystem(), KeyboardSystemRecord{});
    // The array CustomLightMode reads as group 0; writing group 1 replaces it, so the group then
    // reads back.
    EXPECT_EQ(m_profile.ReadCustomGroup(), 0);
    // A missing colour group yields the requested count of zero colours.
    EXPECT_EQ(m_profile.ReadCustomColours(2, 3), std::vector<CustomColour>(3));
    m_profile.WriteCustomGroup(1);
    EXPECT_EQ(m_profile.ReadCustomGroup(), 1);

    CMouseProfiledata mouse;
    mouse.SetDefaultProfilePath(m_folder / "default.Json");
    (void)mouse.LoadProfile(m_folder / "p.Json");
    EXPECT_TRUE(mouse.ReadDpiStages().empty());
    EXPECT_EQ(mouse.ReadMouseSystem(), MouseSystemRecord{});
    EXPECT_TRUE(mouse.ReadCorrectInfo().empty());

    CHs6533Profiledata headset;
    headset.SetDefaultProfilePath(m_folder / "default.Json");
    (void)headset.LoadProfile(m_folder / "p.Json");
    EXPECT_EQ(headset.ReadHeadsetSystem(), HeadsetSystemRecord{});
    // When their sections have the wrong type, EQ readers give ten zero bands for a preset or a
    // custom curve.
    EXPECT_EQ(headset.ReadEqBands(3), std::vector<std::int32_t>(10, 0));
    EXPECT_EQ(headset.ReadCustomEqBands(1), std::vector<std::int32_t>(10, 0));
    EXPECT_TRUE(headset.ReadCustomEqNames().empty());
}

// Without a default file, LoadProfile returns null, reads give default records, and p.Json is
// still written with Device holding one null entry.
TEST_F(ProfileFixture, NoDefaultFileLeavesANullEntryAndDefaults) {
    m_profile.SetDefaultProfilePath(m_folder / "missing.Json");
    EXPECT_TRUE(m_profile.LoadProfile(m_folder / "p.Json").isNull());
    EXPECT_EQ(m_profile.ReadLightInfo(), LightInfoRecord{});
    const Json::Value saved = ReadJsonFile(m_folder / "p.Json");
    ASSERT_EQ(saved["Device"].size(), 1U);
    EXPECT_TRUE(saved["Device"][0].isNull());
}

// Scratch calls work on q.Json's entry. The edit lands in q.Json with its profilename kept and
// {0x20,0,0x2C} stored as 0x20002C, while the current entry keeps the default's 2097193.
TEST_F(ProfileFixture, ScratchProfileLeavesTheCurrentEntryAlone) {
    (void)m_profile.LoadProfile(m_folder / "p.Json");
    WriteText(m_folder / "q.Json", R"({"profilename":"Q","Device":[{"KeyList":[{"Assignment":5}]}]})");
    (void)m_profile.LoadScratchProfile(m_folder / "q.Json");
    std::vector<KeyMapEntry> keys = m_profile.ReadScratchKeyList();
    ASSERT_EQ(keys.size(), 1U);
    keys[0].current.code = KeyCode{0x20, 0, 0x2C};
    m_profile.WriteScratchKeyList(keys);
    ASSERT_TRUE(m_profile.SaveScratchTo(m_folder / "q.Json"));
    const Json::Value q = ReadJsonFile(m_folder / "q.Json");
    EXPECT_EQ(q["profilename"], "Q");
    EXPECT_EQ(q["Device"][0]["KeyList"][0]["Assignment"], 0x20002C);
    EXPECT_EQ(m_profile.CurrentEntry()["KeyList"][0]["Assignment"], 2097193);
}

// On an empty profile, reading group 1 with count 3 returns three zero colours and also creates
// them in the tree, each with an Alpha member. Writing one colour and then reading two returns it
// followed by a zero colour.
TEST(KeyboardProfile, CustomColoursFillMissingGroupWithZeros) {
    CKeyboardProfiledata profile;
    const std::vector<CustomColour> colours = profile.ReadCustomColours(1, 3);
    EXPECT_EQ(colours, std::vector<CustomColour>(3));
    const Json::Value& group = profile.CurrentEntry()["CustomLightMode"]["LightColorInfo"][1];
    ASSERT_EQ(group.size(), 3U);
    EXPECT_EQ(group[2]["Alpha"], 0);
    profile.WriteCustomColours(1, {CustomColour{1, 2, 3, 4}});
    EXPECT_EQ(profile.ReadCustomColours(1, 2), (std::vector<CustomColour>{{1, 2, 3, 4}, {}}));
}

// Stages written in memory before loading are merged with the file: its three StageDPIX values 7,
// 8 and 9 replace the first three, the last two keep 103 and 104, and StageActive 2 becomes the
// active stage. WriteDpiStages has to come before LoadProfile for this.
TEST(MouseProfile, DpiStagesMergeIntoTheLongerInMemoryList) {
    std::vector<DpiStage> five(5);
    for (std::uint16_t i = 0; i < 5; ++i) {
        five[i].dpiX = static_cast<std::uint16_t>(100 + i);
    }
    // The page holds five stages; the file has three.
    CMouseProfiledata fromFile;
    TempFolder folder;
    Json::Value doc;
    for (int i = 0; i < 3; ++i) {
        doc["Device"][0]["DPIStages"]["StageDPIs"][i]["StageDPIX"] = 7 + i;
    }
    doc["Device"][0]["DPIStages"]["StageActive"] = 2;
    ASSERT_TRUE(WriteJsonFile(folder / "m.Json", doc));
    fromFile.WriteDpiStages(five);
    (void)fromFile.LoadProfile(folder / "m.Json");
    const std::vector<DpiStage> merged = fromFile.ReadDpiStages();
    ASSERT_EQ(merged.size(), 5U);
    EXPECT_EQ(merged[0].dpiX, 7);
    EXPECT_EQ(merged[2].dpiX, 9);
    EXPECT_EQ(merged[3].dpiX, 103);
    EXPECT_EQ(merged[4].dpiX, 104);
    EXPECT_EQ(fromFile.GetActiveStage(), 2);
}

// The stored keys keep their spellings, ScorllPage and WheelScorlllinse, and the report rate goes
// to ReportStages.StageActive; all six fields come back as written.
TEST(MouseProfile, OddlySpelledSystemKeysRoundTrip) {
    CMouseProfiledata profile;
    profile.WriteMouseSystem(MouseSystemRecord{500, 10, 1, 0, 3, 4});
    const Json::Value& entry = profile.CurrentEntry();
    EXPECT_EQ(entry["SystemStages"]["ScorllPage"], 0);
    EXPECT_EQ(entry["SystemStages"]["WheelScorlllinse"], 3);
    EXPECT_EQ(entry["ReportStages"]["StageActive"], 4);
    EXPECT_EQ(profile.ReadMouseSystem(), (MouseSystemRecord{500, 10, 1, 0, 3, 4}));
}

// Without SystemStages, the report rate in ReportStages is not read and stays 0.
TEST(MouseProfile, ReportRateIsReadOnlyWithSystemStages) {
    TempFolder folder;
    WriteText(folder / "m.Json", R"({"Device":[{"ReportStages":{"StageActive":3}}]})");
    CMouseProfiledata profile;
    (void)profile.LoadProfile(folder / "m.Json");
    EXPECT_EQ(profile.ReadMouseSystem().reportRate, 0);
}

struct EqCase {
    int preset;
    int storedIndex; // -1: nothing read or written
};

void PrintTo(const EqCase& c, std::ostream* os) {
    *os << "preset_" << (c.preset < 0 ? "minus" : "") << std::abs(c.preset);
}

class EqPresetMapping : public ::testing::TestWithParam<EqCase> {};

// Every band is filled with preset + 100. The write must grow the array up to storedIndex and put
// that value in band 9, and reading the preset must return ten such values.
TEST_P(EqPresetMapping, MapsPresetToArrayIndex) {
    CHs6533Profiledata profile;
    EqBands bands{};
    bands.fill(GetParam().preset + 100);
    profile.WriteEqBands(GetParam().preset, bands);
    const Json::Value& presets = profile.CurrentEntry()["EQHzValueInfo"];
    if (GetParam().storedIndex < 0) {
        EXPECT_TRUE(presets.isNull());
        EXPECT_TRUE(profile.ReadEqBands(GetParam().preset).empty());
        EXPECT_TRUE(profile.CurrentEntry()["EQHzValueInfo"].isNull());
        return;
    }
    EXPECT_EQ(presets.size(), static_cast<Json::ArrayIndex>(GetParam().storedIndex + 1));
    EXPECT_EQ(presets[GetParam().storedIndex][9]["value"], GetParam().preset + 100);
    EXPECT_EQ(profile.ReadEqBands(GetParam().preset), std::vector<std::int32_t>(10, GetParam().preset + 100));
}

// Presets 0 and 1 both land at index 1, as do 14 and -3; 5 and 12 map to themselves; 13 is neither
// written nor read.
INSTANTIATE_TEST_SUITE_P(Presets, EqPresetMapping,
                         ::testing::Values(EqCase{0, 1}, EqCase{1, 1}, EqCase{5, 5}, EqCase{12, 12},
                                           EqCase{13, -1}, EqCase{14, 1}, EqCase{-3, 1}));

// Reading the absent preset 4 returns ten zeros and also writes ten zero bands at index 4.
TEST(HeadsetProfile, MissingPresetIsWrittenAsZeroBands) {
    CHs6533Profiledata profile;
    EXPECT_EQ(profile.ReadEqBands(4), std::vector<std::int32_t>(10, 0));
    EXPECT_EQ(profile.CurrentEntry()["EQHzValueInfo"][4].size(), 10U);
    EXPECT_EQ(profile.CurrentEntry()["EQHzValueInfo"][4][0]["value"], 0);
}

// A custom curve index of two billion returns ten zeros without creating anything, so the entry
// stays null.
TEST(HeadsetProfile, HugeCustomCurveIndexDoesNotGrowTheTree) {
    CHs6533Profiledata profile;
    EXPECT_EQ(profile.ReadCustomEqBands(2'000'000'000), std::vector<std::int32_t>(10, 0));
    EXPECT_TRUE(profile.CurrentEntry().isNull());
}

// The headset record's fields land under the stored spellings CustomEqSeletIndex and
// MicMoniterSelect and read back equal; custom EQ names round-trip in order.
TEST(HeadsetProfile, SystemKeysAndCustomNamesRoundTrip) {
    CHs6533Profiledata profile;
    const HeadsetSystemRecord record{1, 2, 13, 1, 1, 80, 0, 50};
    profile.WriteHeadsetSystem(record);
    EXPECT_EQ(profile.CurrentEntry()["SystemSetStages"]["CustomEqSeletIndex"], 1);
    EXPECT_EQ(profile.CurrentEntry()["SystemSetStages"]["MicMoniterSelect"], 0);
    EXPECT_EQ(profile.ReadHeadsetSystem(), record);
    profile.WriteCustomEqNames({"Bass", "Voice"});
    EXPECT_EQ(profile.ReadCustomEqNames(), (std::vector<std::string>{"Bass", "Voice"}));
}

// Effect steps come from <Guid>.light beside the catalogue, for the catalogue entry chosen by
// selectItem. The step keeps mode 5, time -40 and the Cyle value 3. A Guid climbing out of the
// folder gives no steps. With 10 built-in effects, selectItem 10 reaches fx1's one step again, so
// selections count past the built-ins.
TEST(LightEffects, StepsComeFromTheFileBesideTheCatalogue) {
    TempFolder folder;
    WriteText(folder / "tilmo_light.config",
              R"({"LightInfo":[[{"LightName":"A","Guid":"fx1"},{"LightName":"B","Guid":"../escape"}]]})");
    WriteText(folder / "fx1.light", R"({"LEDEffectList":[{"LEDREGMode":5,"red":258,"Time":-40,"Cyle":3}]})");
    CBasicProfiledata profile;
    profile.SetLightCataloguePath(folder / "tilmo_light.config");
    (void)profile.LoadLightCatalogue(profile.GetLightCataloguePath());
    LightInfoRecord light;
    light.selectItem = 0;
    profile.WriteLightInfo(light);
    (void)profile.ReadLightInfo();
    const std::vector<LedEffectStep> steps = profile.ReadLedEffectSteps();
    ASSERT_EQ(steps.size(), 1U);
    EXPECT_EQ(steps[0].mode, 5);
    EXPECT_EQ(steps[0].red, 255); // held at the byte's end, never wrapped
    EXPECT_EQ(steps[0].time, -40);
    EXPECT_EQ(steps[0].cycle, 3);

    light.selectItem = 1; // its "Guid" points outside the folder
    profile.WriteLightInfo(light);
    EXPECT_TRUE(profile.ReadLedEffectSteps().empty());

    profile.SetBuiltInEffectCount(10);
    light.selectItem = 10;
    profile.WriteLightInfo(light);
    EXPECT_EQ(profile.ReadLedEffectSteps().size(), 1U);
}

} // namespace
} // namespace holta::store
