/*
 * Checks CProfileList, which keeps a device's ProfileList.ini (the ordered names, identifiers and
 * selected index) together with one <identifier>.Json settings file per profile, made from a
 * shared default document. Each fixture case works in a temporary folder holding a keyboard
 * subfolder and a default.Json, and builds the list with a clock frozen at one millisecond, so
 * identifiers made together must still differ. InitProfileList runs first in every case. The cases
 * then drive add, copy, import, delete, rename, reset, export and select, and read the files back
 * to see what was written.
 */
#include "TempFolder.h"
#include "store/JsonFileHelper.h"
#include "store/ProfileList.h"

#include <gtest/gtest.h>

namespace holta::store {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Device kinds passed to CProfileList; reset keeps custom EQ data for the headset kind only.
constexpr int kKeyboardKind = 1;
constexpr int kHeadsetKind = 7;

// Every identifier would be made in the same millisecond.
StoreClock FrozenClock() {
    // Any identifier that differs from another here cannot owe it to the time.
    return [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'000)); };
}

class ProfileListFixture : public ::testing::Test {
protected:
    // The default document carries Light 4 and a factory EQ name, so first-start and reset results
    // can be told apart from user data.
    void SetUp() override {
        std::filesystem::create_directories(m_folder / "keyboard");
        WriteText(m_folder / "default.Json", R"({"Device":[{"LightInfo":{"Light":4},
            "CustomEQNameInfo":[{"Name":"factory"}],"CustomEQHzValueInfo":[]}]})");
    }

    CProfileList MakeList(int kind = kKeyboardKind) {
        return CProfileList(kind, m_folder / "keyboard", m_folder / "default.Json", FrozenClock());
    }

    // A list file with the given names, each with identifier "id<n>" and its file.
    void WriteListWith(const std::vector<std::string>& names, int selected = 0) {
        Json::Value list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string uuid = "id" + std::to_string(i);
            list["profilelist"][static_cast<Json::ArrayIndex>(i)]["profilename"] = names[i];
            list["profilelist"][static_cast<Json::ArrayIndex>(i)]["profileUUID"] = uuid;
            Json::Value doc;
            doc["profilename"] = names[i];
            doc["profileUUID"] = uuid;
            // Light is set to the profile's position, so copies and exports can be traced back to
            // their source file.
            doc["Device"][0]["LightInfo"]["Light"] = static_cast<int>(i);
            ASSERT_TRUE(WriteJsonFile(m_folder / "keyboard" / (uuid + ".Json"), doc));
        }
        list["profileselect"] = selected;
        ASSERT_TRUE(WriteJsonFile(m_folder / "keyboard" / "ProfileList.ini", list));
    }

    std::vector<std::string> Names(const CProfileList& list) const {
        std::vector<std::string> names;
        for (const ProfileListEntry& entry : list.Profiles()) {
            names.push_back(entry.name);
        }
        return names;
    }

    Json::Value ListFile() const { return ReadJsonFile(m_folder / "keyboard" / "ProfileList.ini"); }

    TempFolder m_folder;
};

// With no list file, init creates profile1 from the Device array of default.Json, selects it, and
// writes the link members as 0 and an empty string. The profile file also records its own name and
// identifier.
TEST_F(ProfileListFixture, FirstStartCreatesProfile1FromTheDefaults) {
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    ASSERT_EQ(Names(list), std::vector<std::string>{"profile1"});
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    const Json::Value stored = ListFile();
    EXPECT_EQ(stored["profileselect"], 0);
    EXPECT_EQ(stored["profilelist"][0]["profileislink"], 0);
    EXPECT_EQ(stored["profilelist"][0]["profilelinkmame"], "");
    const Json::Value profile = ReadJsonFile(*list.SelectedProfilePath());
    EXPECT_EQ(profile["profilename"], "profile1");
    EXPECT_EQ(profile["profileUUID"], list.GetSelectedUUID());
    EXPECT_EQ(profile["Device"][0]["LightInfo"]["Light"], 4);
}

TEST_F(ProfileListFixture, FirstStartCreatesTheDeviceFolder) {
    // First start also creates missing parent folders of the device folder.
    CProfileList list(3, m_folder / "new" / "MousePad", m_folder / "default.Json", FrozenClock());
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    ASSERT_TRUE(list.SelectedProfilePath());
    EXPECT_TRUE(std::filesystem::exists(*list.SelectedProfilePath()));
}

// A device folder below a plain file cannot be made, so init fails and nothing is selected (-1);
// adding then fails too.
TEST_F(ProfileListFixture, UnwritableFolderLeavesNothingSelected) {
    WriteText(m_folder / "plain-file", "");
    CProfileList list(1, m_folder / "plain-file" / "keyboard", m_folder / "default.Json", FrozenClock());
    EXPECT_FALSE(list.InitProfileList());
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    EXPECT_FALSE(list.SelectedProfilePath());
    EXPECT_FALSE(list.AddProfile());
}

// The broken list text is moved unchanged to ProfileList.ini.unreadable before a fresh profile1
// list is made.
TEST_F(ProfileListFixture, UnparsableListIsKeptAsideBeforeStartingAgain) {
    WriteText(m_folder / "keyboard" / "ProfileList.ini", "{\"profilelist\": [");
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_EQ(ReadText(m_folder / "keyboard" / "ProfileList.ini.unreadable"), "{\"profilelist\": [");
    EXPECT_EQ(Names(list), std::vector<std::string>{"profile1"});
}

// profile1, profile3 and Profile2 (case ignored) take 1 to 3, so the new profile is profile4 at
// index 3. The stored selection moves to it while the in-memory selection stays at 0.
TEST_F(ProfileListFixture, AddTakesTheLowestFreeNumberIgnoringCase) {
    WriteListWith({"profile1", "profile3", "Profile2"});
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_EQ(list.AddProfile(), 3);
    EXPECT_EQ(Names(list).back(), "profile4");
    EXPECT_EQ(ListFile()["profileselect"], 3);
    EXPECT_EQ(list.GetSelectedIndex(), 0); // the caller selects the new profile
}

// Fifty entries is the cap: one more add fails and the count stays 50.
TEST_F(ProfileListFixture, AddStopsAtFiftyProfiles) {
    std::vector<std::string> names;
    for (int i = 1; i <= 50; ++i) {
        names.push_back("p" + std::to_string(i));
    }
    WriteListWith(names);
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_FALSE(list.AddProfile());
    EXPECT_EQ(list.GetProfileCount(), 50);
}

// Three profiles made at one frozen instant must still get distinct identifiers and separate
// files, each holding its own name.
TEST_F(ProfileListFixture, ProfilesMadeInTheSameMillisecondGetTheirOwnFiles) {
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    ASSERT_TRUE(list.AddProfile());
    ASSERT_TRUE(list.AddProfile());
    const std::vector<ProfileListEntry> profiles = list.Profiles();
    ASSERT_EQ(profiles.size(), 3U);
    EXPECT_NE(profiles[0].uuid, profiles[1].uuid);
    EXPECT_NE(profiles[1].uuid, profiles[2].uuid);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadJsonFile(*list.GetProfileFilePath(i))["profilename"],
                  profiles[static_cast<std::size_t>(i)].name);
    }
}

// Copies start from the selected profile, Work. The name gains " copy" until it is unused, so the
// second copy is "Work copy copy". The copy carries Work's Light 1 and a new identifier, and the
// stored selection stays 1.
TEST_F(ProfileListFixture, CopyAppendsCopySuffixesAndCopiesTheSettings) {
    WriteListWith({"profile1", "Work"}, 1);
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_EQ(list.CopyProfile(), 2);
    EXPECT_EQ(list.CopyProfile(), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"profile1", "Work", "Work copy", "Work copy copy"}));
    const Json::Value copy = ReadJsonFile(*list.GetProfileFilePath(3));
    EXPECT_EQ(copy["Device"][0]["LightInfo"]["Light"], 1);
    EXPECT_EQ(copy["profileUUID"], list.Profiles()[3].uuid);
    EXPECT_EQ(ListFile()["profileselect"], 1);
}

// The imported name comes from the file stem, Gaming, not from its profilename. With Gaming and
// Gaming(1) taken, the result is Gaming(1)(2). The file's identifier, which climbs out of the
// folder, is replaced by the new entry's own. A file whose Device entry lacks LightInfo and
// KeyList is refused, as is a missing file, and the count stays 3.
TEST_F(ProfileListFixture, ImportAddsNumberedSuffixesAndRequiresBothMembers) {
    WriteListWith({"Gaming", "Gaming(1)"});
    WriteText(m_folder / "Gaming.json",
              R"({"profilename":"x","profileUUID":"../../elsewhere","Device":[{"LightInfo":{},"KeyList":[]}]})");
    WriteText(m_folder / "Bare.json", R"({"Device":[{}]})");
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_EQ(list.ImportProfile(m_folder / "Gaming.json"), 2);
    EXPECT_EQ(Names(list).back(), "Gaming(1)(2)");
    const Json::Value imported = ReadJsonFile(*list.GetProfileFilePath(2));
    EXPECT_EQ(imported["profilename"], "Gaming(1)(2)");
    EXPECT_EQ(imported["profileUUID"], list.Profiles()[2].uuid);
    EXPECT_FALSE(list.ImportProfile(m_folder / "Bare.json"));
    EXPECT_FALSE(list.ImportProfile(m_folder / "missing.json"));
    EXPECT_EQ(list.GetProfileCount(), 3);
}

// count profiles with index selected chosen; deleted and newSelection are the expected outcome.
struct DeleteCase {
    int count;
    int selected;
    bool deleted;
    int newSelection;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.count << "_profiles_selected_" << c.selected;
}

class ProfileDelete : public ProfileListFixture, public ::testing::WithParamInterface<DeleteCase> {};

// Deleting moves the selection to the previous index, or keeps it at 0 for the first: with 3
// profiles, selection 2 ends at 1, 1 at 0, and 0 at 0. A lone profile is not deleted. The deleted
// profile's id<selected>.Json is removed, and the stored selection matches the new one.
TEST_P(ProfileDelete, SelectsThePreviousProfileAndNeverDeletesTheLast) {
    std::vector<std::string> names;
    for (int i = 0; i < GetParam().count; ++i) {
        names.push_back("n" + std::to_string(i));
    }
    WriteListWith(names, GetParam().selected);
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    ASSERT_EQ(list.GetSelectedIndex(), GetParam().selected);
    EXPECT_EQ(list.DeleteProfile(), GetParam().deleted);
    EXPECT_EQ(list.GetSelectedIndex(), GetParam().newSelection);
    EXPECT_EQ(list.GetProfileCount(), GetParam().deleted ? GetParam().count - 1 : GetParam().count);
    const auto removedFile = m_folder / "keyboard" / ("id" + std::to_string(GetParam().selected) + ".Json");
    EXPECT_EQ(std::filesystem::exists(removedFile), !GetParam().deleted);
    EXPECT_EQ(ListFile()["profileselect"], GetParam().newSelection);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileDelete,
                         ::testing::Values(DeleteCase{3, 0, true, 0}, DeleteCase{3, 2, true, 1},
                                           DeleteCase{3, 1, true, 0}, DeleteCase{1, 0, false, 0}));

struct RenameCase {
    const char* name;
    RenameResult result;
    const char* stored;
};

void PrintTo(const RenameCase& c, std::ostream* os) {
    *os << test::Label(c.name);
}

class ProfileRename : public ProfileListFixture, public ::testing::WithParamInterface<RenameCase> {};

// Empty or whitespace-only names give NameBlank. "PLAY" matches Play ignoring case and gives
// NameUsed. Renaming to its own name counts as Renamed, and surrounding spaces are kept as given.
// The profile file's name follows the list.
TEST_P(ProfileRename, ReportsBlankAndUsedNames) {
    WriteListWith({"Work", "Play"}, 0);
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_EQ(list.RenameProfile(GetParam().name), GetParam().result);
    EXPECT_EQ(Names(list)[0], GetParam().stored);
    EXPECT_EQ(ReadJsonFile(m_folder / "keyboard" / "id0.Json")["profilename"], GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRename,
                         ::testing::Values(RenameCase{"   ", RenameResult::NameBlank, "Work"},
                                           RenameCase{"", RenameResult::NameBlank, "Work"},
                                           RenameCase{"PLAY", RenameResult::NameUsed, "Work"},
                                           RenameCase{"Work", RenameResult::Renamed, "Work"},
                                           RenameCase{" Night ", RenameResult::Renamed, " Night "}));

// The same user edits are reset twice. As a keyboard, Light returns to 4 and the EQ name to the
// default's "factory". The document is then rewritten, and as a headset Light still resets but
// both custom EQ members keep the user values. Name and identifier survive both times.
TEST_F(ProfileListFixture, ResetKeepsNameAndIdentifierAndHeadsetCurves) {
    WriteListWith({"Mine"});
    Json::Value doc = ReadJsonFile(m_folder / "keyboard" / "id0.Json");
    doc["Device"][0]["CustomEQNameInfo"][0]["Name"] = "user curve";
    doc["Device"][0]["CustomEQHzValueInfo"][0][0]["value"] = 9;
    ASSERT_TRUE(WriteJsonFile(m_folder / "keyboard" / "id0.Json", doc));

    CProfileList keyboard = MakeList(kKeyboardKind);
    ASSERT_TRUE(keyboard.InitProfileList());
    ASSERT_TRUE(keyboard.ResetProfile());
    Json::Value reset = ReadJsonFile(m_folder / "keyboard" / "id0.Json");
    EXPECT_EQ(reset["profilename"], "Mine");
    EXPECT_EQ(reset["profileUUID"], "id0");
    EXPECT_EQ(reset["Device"][0]["LightInfo"]["Light"], 4);
    EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"][0]["Name"], "factory");

    ASSERT_TRUE(WriteJsonFile(m_folder / "keyboard" / "id0.Json", doc));
    CProfileList headset = MakeList(kHeadsetKind);
    ASSERT_TRUE(headset.InitProfileList());
    ASSERT_TRUE(headset.ResetProfile());
    reset = ReadJsonFile(m_folder / "keyboard" / "id0.Json");
    EXPECT_EQ(reset["Device"][0]["LightInfo"]["Light"], 4);
    EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"][0]["Name"], "user curve");
    EXPECT_EQ(reset["Device"][0]["CustomEQHzValueInfo"][0][0]["value"], 9);
}

// Export writes the selected profile, B at index 1, so its content equals id1.Json.
TEST_F(ProfileListFixture, ExportWritesTheSelectedProfile) {
    WriteListWith({"A", "B"}, 1);
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    ASSERT_TRUE(list.ExportProfile(m_folder / "out.json"));
    EXPECT_EQ(ReadJsonFile(m_folder / "out.json"), ReadJsonFile(m_folder / "keyboard" / "id1.Json"));
}

// A stored selection of 7 with two entries is pulled back to 0 and written back. Selecting 2 or -1
// is refused.
TEST_F(ProfileListFixture, SelectionOutsideTheListSelectsTheFirst) {
    WriteListWith({"A", "B"}, 7);
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(list.GetSelectedUUID(), "id0");
    EXPECT_EQ(ListFile()["profileselect"], 0);
    EXPECT_FALSE(list.SelectProfile(2));
    EXPECT_FALSE(list.SelectProfile(-1));
}

// Members the list does not use, at top level and inside entries, including link flags of 1 and
// "x", are kept when an add rewrites the list file.
TEST_F(ProfileListFixture, UnknownMembersAndLinkFlagsSurviveOperations) {
    WriteText(
        m_folder / "keyboard" / "ProfileList.ini",
        R"({"profilelist":[{"profilename":"A","profileUUID":"id0","profileislink":1,"profilelinkmame":"x"}],
                  "profileselect":0,"Future":"kept"})");
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    ASSERT_TRUE(list.AddProfile());
    const Json::Value stored = ListFile();
    EXPECT_EQ(stored["profilelist"][0]["profileislink"], 1);
    EXPECT_EQ(stored["profilelist"][0]["profilelinkmame"], "x");
    EXPECT_EQ(stored["Future"], "kept");
}

// An identifier that climbs out of the folder and a numeric one are both replaced with distinct
// safe stems, so the profile path lies in the device folder. Reset and delete then work on those
// files, and victim.Json stays untouched.
TEST_F(ProfileListFixture, IdentifiersThatLeaveTheFolderAreReplaced) {
    WriteText(m_folder / "victim.Json", "precious");
    WriteText(
        m_folder / "keyboard" / "ProfileList.ini",
        R"({"profilelist":[{"profilename":"A","profileUUID":"../victim"},{"profilename":"B","profileUUID":7}],
                  "profileselect":0})");
    CProfileList list = MakeList();
    ASSERT_TRUE(list.InitProfileList());
    const std::vector<ProfileListEntry> profiles = list.Profiles();
    ASSERT_EQ(profiles.size(), 2U);
    for (const ProfileListEntry& entry : profiles) {
        EXPECT_TRUE(IsSafeFileStem(entry.uuid)) << entry.uuid;
    }
    EXPECT_NE(profiles[0].uuid, profiles[1].uuid);
    EXPECT_EQ(list.SelectedProfilePath()->parent_path(), m_folder / "keyboard");
    ASSERT_TRUE(list.ResetProfile());
    ASSERT_TRUE(list.SelectProfile(1));
    EXPECT_TRUE(list.DeleteProfile());
    EXPECT_EQ(ReadText(m_folder / "victim.Json"), "precious");
}

} // namespace
} // namespace holta::store
