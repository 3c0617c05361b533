/*
 * Tests the checks that decide whether a profile or macro document may be used. Parameterised
 * tables feed parsed JSON to CheckProfileDocument and CheckMacroDocument and require that a
 * refusal message name the given file and contain an expected fragment. A fixture then sends
 * refused files through CProfileList and CMacroStore imports and compares every byte of the store
 * folder before and after, to show that a refusal writes nothing. The last test takes the other
 * path for files already in the store: out-of-range values are clamped when read rather than
 * refused, and a save keeps the colour group list at its fixed size.
 */
#include "TempFolder.h"
#include "store/JsonFileHelper.h"
#include "store/KeyboardProfile.h"
#include "store/MacroFileValidation.h"
#include "store/MacroStore.h"
#include "store/ProfileList.h"
#include "store/ProfileValidation.h"

#include <gtest/gtest.h>

namespace holta::store {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The read status is discarded, so text that does not parse (the empty and truncated cases)
// reaches the checker as whatever value ParseJsonText returns on failure, and the checker itself
// must refuse it.
Json::Value Parse(const std::string& text) {
    return ParseJsonText(text).value;
}

struct DocumentCase {
    const char* name;
    ProfileKind kind;
    const char* document;
    const char* problem; // nullptr: accepted; else a part of the message
};

// GoogleTest uses this overload to print a parameter in failure output; printing only the name
// replaces the default byte dump of the struct.
void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileCheckTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ProfileCheckTest, RefusesWhatWouldWrapOrGrow) {
    const DocumentCase& c = GetParam();
    // Apply is used because it needs no profile name; ShippedDefaultProfilesAreAccepted shows that
    // Import refuses nameless documents.
    const FileCheck check = CheckProfileDocument(Parse(c.document), c.kind, ProfileUse::Apply, "given.json");
    if (c.problem == nullptr) {
        EXPECT_TRUE(check.Accepted()) << check.problem;
    } else {
        ASSERT_FALSE(check.Accepted());
        // Each refusal begins by naming the file followed by a colon; the case fragment only has
        // to occur somewhere in the message.
        EXPECT_NE(check.problem.find("given.json: "), std::string::npos) << check.problem;
        EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
    }
}

constexpr auto K = ProfileKind::Keyboard;
// Each case name becomes part of a test name through the final lambda, so names must be unique
// identifiers. 18446744073709551615 is 2^64 − 1, the largest unsigned 64-bit value, and must be
// reported as written, not wrapped. 16777216 is 2^24 and 65536 is 2^16. A mouse pad needs no
// KeyList, a boolean flag is accepted, and a headset preset may be null, while eleven bands are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Documents, ProfileCheckTest,
    ::testing::Values(
        DocumentCase{"Minimal", K, R"({"Device":[{"LightInfo":{},"KeyList":[]}]})", nullptr},
        DocumentCase{"NotJson", K, "", "is not a profile file"},
        DocumentCase{"DeviceNumber", K, R"({"Device":42})", "\"Device\" is a number, not a list"},
        DocumentCase{"DeviceEmpty", K, R"({"Device":[]})", "holds no device entry"},
        DocumentCase{"EntryEmpty", K, R"({"Device":[{}]})", "\"Device\"[0].\"LightInfo\" is missing"},
        DocumentCase{"NoKeys", K, R"({"Device":[{"LightInfo":{}}]})", "\"KeyList\" is missing"},
        DocumentCase{"PadNeedsNoKeys", ProfileKind::MousePad, R"({"Device":[{"LightInfo":{"Red":1}}]})",
                     nullptr},
        DocumentCase{"HugeColour", K,
                     R"({"Device":[{"LightInfo":{"Red":18446744073709551615},"KeyList":[]}]})",
                     "\"LightInfo\".\"Red\" is 18446744073709551615, not a whole number from 0 to 255"},
        DocumentCase{"NegativeColour", K, R"({"Device":[{"LightInfo":{"Blue":-1},"KeyList":[]}]})",
                     "\"Blue\" is -1"},
        DocumentCase{"TextColour", K, R"({"Device":[{"LightInfo":{"Green":"9"},"KeyList":[]}]})", "is text"},
        DocumentCase{"FlagAsBool", K, R"({"Device":[{"LightInfo":{"MultiColor":true},"KeyList":[]}]})",
                     nullptr},
        DocumentCase{"Brightness5", K, R"({"Device":[{"LightInfo":{"Light":5},"KeyList":[]}]})",
                     "from 0 to 4"},
        DocumentCase{"Group5", K, R"({"Device":[{"LightInfo":{"CustomGroup":5},"KeyList":[]}]})",
                     "from 0 to 4"},
        DocumentCase{
            "GroupIndex255", K,
            R"({"Device":[{"LightInfo":{},"KeyList":[],"CustomLightMode":{"CustomLightModeGroupIndex":255}}]})",
            "\"CustomLightModeGroupIndex\" is 255"},
        DocumentCase{
            "SixGroups", K,
            R"({"Device":[{"LightInfo":{},"KeyList":[],"CustomLightMode":{"LightColorInfo":[[],[],[],[],[],[]]}}]})",
            "holds 6 colour groups; the device has 5"},
        DocumentCase{"KeyCodeTooWide", K,
                     R"({"Device":[{"LightInfo":{},"KeyList":[{"Assignment":16777216}]}]})",
                     "\"KeyList\"[0].\"Assignment\" is 16777216"},
        DocumentCase{"KeyWithoutCode", K, R"({"Device":[{"LightInfo":{},"KeyList":[{}]}]})",
                     "\"KeyList\"[0].\"Assignment\" is missing"},
        DocumentCase{"RepeatWord", K,
                     R"({"Device":[{"LightInfo":{},"KeyList":[],"SystemStages":{"Repeat":65536}}]})",
                     "\"Repeat\" is 65536"},
        DocumentCase{"HeadsetBands", ProfileKind::Headset,
                     R"({"Device":[{"LightInfo":{},"EQHzValueInfo":[[{"value":1},{"value":2}],null]}]})",
                     nullptr},
        DocumentCase{"HeadsetElevenBands", ProfileKind::Headset,
                     R"({"Device":[{"LightInfo":{},"EQHzValueInfo":[[{},{},{},{},{},{},{},{},{},{},{}]]}]})",
                     "holds 11 bands"},
        DocumentCase{
            "MouseStageHuge", ProfileKind::Mouse,
            R"({"Device":[{"LightInfo":{},"KeyList":[],"DPIStages":{"StageDPIs":[{"StageDPIX":70000}]}}]})",
            "\"StageDPIX\" is 70000"}),
    [](const ::testing::TestParamInfo<DocumentCase>& p) { return std::string(p.param.name); });

// Each shipped default passes under Apply, yet Import refuses the same file, because Import
// requires a profile name that the defaults lack.
TEST(ProfileCheck, ShippedDefaultProfilesAreAccepted) {
    const std::filesystem::path data = HOLTA_DEFAULT_DATA_DIR;
    const std::pair<const char*, ProfileKind> shipped[] = {{"keyboard.Json", ProfileKind::Keyboard},
                                                           {"mouse.Json", ProfileKind::Mouse},
                                                           {"MousePad.Json", ProfileKind::MousePad},
                                                           {"HD.Json", ProfileKind::Headset}};
    for (const auto& [file, kind] : shipped) {
        const FileCheck check = CheckProfileFile(data / file, kind, ProfileUse::Apply);
        EXPECT_TRUE(check.Accepted()) << check.problem;
        EXPECT_FALSE(CheckProfileFile(data / file, kind, ProfileUse::Import).Accepted()) << "no profile name";
    }
}

struct MacroCase {
    const char* name;
    const char* document;
    const char* problem; // nullptr: accepted
    // The number of warnings the check must produce; it is compared for refused documents as well
    // as accepted ones.
    int warnings;
};

void PrintTo(const MacroCase& c, std::ostream* os) {
    *os << c.name;
}

class MacroCheckTest : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroCheckTest, RefusesUnknownEventsAndNegativeDelays) {
    const MacroCase& c = GetParam();
    const FileCheck check = CheckMacroDocument(Parse(c.document), "given.mac");
    if (c.problem == nullptr) {
        EXPECT_TRUE(check.Accepted()) << check.problem;
    } else {
        ASSERT_FALSE(check.Accepted());
        EXPECT_NE(check.problem.find("given.mac: "), std::string::npos) << check.problem;
        EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
    }
    // SecondEventBad expects zero warnings although its first delay exceeds the one
    // LongDelayClamped warns about, so a refused document must carry no clamp warnings.
    EXPECT_EQ(check.warnings.size(), static_cast<std::size_t>(c.warnings));
}

// A delay may be a number or text: text "50" is accepted, text that is not a number reads as zero,
// "70000" is accepted with one warning, and "-5" is refused. Event type, button, action and each
// event's shape are checked in order, and the index in the message points at the offending event.
INSTANTIATE_TEST_SUITE_P(
    Documents, MacroCheckTest,
    ::testing::Values(
        MacroCase{"Empty", R"({"Events":[]})", nullptr, 0},
        MacroCase{"Truncated", R"({"Events":[{"Type":10,"Butt)", "is not a macro file", 0},
        MacroCase{"NoEvents", R"({"MacroName":"x"})", "\"Events\" is missing", 0},
        MacroCase{"Key", R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"50"}]})", nullptr, 0},
        MacroCase{"NumberDelay", R"({"Events":[{"Type":9,"Button":2,"Action":"up","Delay":0}]})", nullptr, 0},
        MacroCase{"TextDelayReadsZero", R"({"Events":[{"Type":5,"Button":2,"Action":"up","Delay":"soon"}]})",
                  nullptr, 0},
        MacroCase{"LongDelayClamped", R"({"Events":[{"Type":4,"Button":2,"Action":"up","Delay":"70000"}]})",
                  nullptr, 1},
        MacroCase{"NegativeDelay", R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"-5"}]})",
                  "\"Events\"[0].\"Delay\" is \"-5\", a negative delay", 0},
        MacroCase{"UnknownType", R"({"Events":[{"Type":77,"Button":4,"Action":"down"}]})",
                  "\"Events\"[0].\"Type\" is 77, not a known event type", 0},
        MacroCase{"ButtonTooLarge", R"({"Events":[{"Type":10,"Button":999,"Action":"down"}]})",
                  "\"Button\" is 999, not a number from 0 to 255", 0},
        MacroCase{"MouseButtonNotABit", R"({"Events":[{"Type":1,"Button":3,"Action":"down"}]})",
                  "not a mouse button", 0},
        MacroCase{"BadAction", R"({"Events":[{"Type":1,"Button":1,"Action":"press"}]})",
                  "\"Action\" is \"press\"", 0},
        MacroCase{"SecondEventBad",
                  R"({"Events":[{"Type":1,"Button":1,"Action":"down","Delay":"99999"},"x"]})",
                  "\"Events\"[1] is not an event object", 0}),
    [](const ::testing::TestParamInfo<MacroCase>& p) { return std::string(p.param.name); });

TEST(MacroCheck, MoreEventsThanAMacroHoldsAreRefused) {
    Json::Value document;
    // The loop appends kMaxMacroEvents + 1 events, so the expected "4001" ties the limit to 4000:
    // a single event over it is refused.
    for (int i = 0; i <= kMaxMacroEvents; ++i) {
        document["Events"].append(Parse(R"({"Type":10,"Button":4,"Action":"down"})"));
    }
    EXPECT_NE(CheckMacroDocument(document, "m.mac").problem.find("holds 4001 events"), std::string::npos);
}

// Imports of refused files leave every file of the store as it was.
class ImportRefusalFixture : public ::testing::Test {
protected:
    // Only the default profile is written, outside the keyboard folder, so Snapshot sees just what
    // the stores themselves create.
    void SetUp() override {
        std::filesystem::create_directories(m_folder / "keyboard");
        WriteText(m_folder / "default.Json", R"({"Device":[{"LightInfo":{},"KeyList":[]}]})");
    }

    // Maps each file name in the keyboard folder to its full contents, so the equality checks
    // catch any file added, removed or changed.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::directory_iterator(m_folder / "keyboard")) {
            files[item.path().filename().string()] = ReadText(item.path());
        }
        return files;
    }

    TempFolder m_folder;
};

TEST_F(ImportRefusalFixture, HugeValuedProfileIsRefusedAndNothingChanges) {
    CProfileList list(1, m_folder / "keyboard", m_folder / "default.Json");
    // Initialising leaves one profile, so the count after the refused import must still be 1.
    ASSERT_TRUE(list.InitProfileList());
    // Apart from its group index, the document carries what Import needs, a name and a UUID, so
    // that index is the only thing left to refuse.
    WriteText(m_folder / "Huge.json", R"({"profilename":"h","profileUUID":"u","Device":[{"LightInfo":{},
        "KeyList":[],"CustomLightMode":{"CustomLightModeGroupIndex":18446744073709551615}}]})");
    const auto before = Snapshot();
    FileCheck check;
    EXPECT_FALSE(list.ImportProfile(m_folder / "Huge.json", &check));
    EXPECT_NE(check.problem.find("Huge.json: "), std::string::npos) << check.problem;
    // The value must appear in full, which shows it was reported before any wrapping or clamping.
    EXPECT_NE(check.problem.find("18446744073709551615"), std::string::npos) << check.problem;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(list.GetProfileCount(), 1);
}

TEST_F(ImportRefusalFixture, TruncatedAndHostileMacrosAreRefusedAndNothingChanges) {
    CMacroStore store(m_folder / "keyboard");
    ASSERT_TRUE(store.NewMacro());
    WriteText(m_folder / "cut.mac", R"({"Events":[{"Type":10,"Button":4,"Act)");
    // Here the negative delay is a JSON number, while the table case used text "-5", so both forms
    // are covered.
    WriteText(m_folder / "bad.mac", R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":-5}]})");
    WriteText(m_folder / "long.mac",
              R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"70000"}]})");
    const auto before = Snapshot();
    // Only the two refused files are imported before the snapshot comparison; long.mac comes after
    // it because its import does change the folder.
    for (const char* file : {"cut.mac", "bad.mac"}) {
        FileCheck check;
        EXPECT_FALSE(store.ImportMacro(m_folder / file, &check)) << file;
        EXPECT_NE(check.problem.find(file), std::string::npos) << check.problem;
    }
    EXPECT_EQ(Snapshot(), before);
    FileCheck check;
    EXPECT_EQ(store.ImportMacro(m_folder / "long.mac", &check), 1);
    EXPECT_EQ(check.warnings.size(), 1U);
    // The accepted import reads back as macro 1, its 70000 delay held at kMaxMacroDelay and
    // reported as one warning instead of a refusal.
    EXPECT_EQ(store.ReadMacroEvents(1).at(0).delay, kMaxMacroDelay);
}

// Stored files are read conservatively: numbers are held at their ends and
// a damaged group number neither wraps nor grows the file.
TEST_F(ImportRefusalFixture, StoredHugeValuesClampAndGrowNothing) {
    // Stored values are clamped on read: Red 2^64 − 1 becomes 255, Green -1 becomes 0, and
    // CustomGroup 255 becomes the last group index. The key's oversized Assignment reads back as
    // the DefaultAssignment value 2097193.
    WriteText(m_folder / "p.Json", R"({"Device":[{"LightInfo":{"Red":18446744073709551615,"Green":-1,
        "CustomGroup":255},"KeyList":[{"Assignment":18446744073709551615,"DefaultAssignment":2097193}],
        "CustomLightMode":{"CustomLightModeGroupIndex":255,"LightColorInfo":[[],[],[],[],[]]}}]})");
    CKeyboardProfiledata profile;
    profile.SetProfilePath(m_folder / "p.Json");
    (void)profile.LoadProfile(m_folder / "p.Json");
    const LightInfoRecord light = profile.ReadLightInfo();
    EXPECT_EQ(light.red, 255);
    EXPECT_EQ(light.green, 0);
    EXPECT_EQ(light.customGroup, kCustomGroupCount - 1);
    EXPECT_EQ(profile.ReadKeyList().at(0).current.code.ToStored(), 2097193U);
    EXPECT_EQ(profile.ReadCustomGroup(), kCustomGroupCount - 1);
    // Group 255 is out of range, yet the read still returns 170 colours, one per key, rather than
    // failing or adding groups.
    EXPECT_EQ(profile.ReadCustomColours(255, 170).size(), 170U);
    ASSERT_TRUE(profile.SaveProfile());
    // After the save the file still holds exactly kCustomGroupCount groups, so neither the 255
    // group index nor the read of group 255 grew the list.
    EXPECT_EQ(ReadJsonFile(m_folder / "p.Json")["Device"][0]["CustomLightMode"]["LightColorInfo"].size(),
              static_cast<Json::ArrayIndex>(kCustomGroupCount));
}

} // namespace
} // namespace holta::store
