// Lists that cannot be used while the files they list are still there: the
// profiles and macros come back from the folder, and too long a list is cut.
#include "TempFolder.h"
#include "store/JsonFileHelper.h"
#include "store/MacroStore.h"
#include "store/ProfileList.h"
#include "store/StoreNotice.h"
#include "store/StoredFileRead.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <utime.h>

namespace holta::store {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Records every store notice while alive; Find returns the first notice with the given problem, or
// nullptr.
class Notices {
public:
    Notices() {
        SetStoreNoticeSink([this](const StoreNotice& n) { list.push_back(n); });
    }
    ~Notices() { SetStoreNoticeSink(nullptr); }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;
    [[nodiscard]] const StoreNotice* Find(StoreProblem problem) const {
        for (const StoreNotice& n : list) {
            if (n.problem == problem) {
                return &n;
            }
        }
        return nullptr;
    }
    std::vector<StoreNotice> list;
};

// Sets both access and modification time to `when`; the rebuild tests use this to decide which
// profile counts as written last.
void SetWritten(const fs::path& file, std::time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

// Six ways the list file can be unusable; Missing writes nothing at all.
enum class ListDamage { Truncated, Empty, Missing, Folder, Unreadable, NoEntries };

struct DamageCase {
    const char* name;
    ListDamage damage;
};

class ProfileListRebuild : public ::testing::TestWithParam<DamageCase> {
protected:
    // Three profiles get times 1'700'000'000, +10 and +20, then the middle one is moved to +30.
    // "Work" and "work" differ only in case, so the rebuild must rename the second of them.
    // notes.txt has the wrong extension and broken.Json does not parse, so neither may be listed.
    // m_before keeps each profile's bytes to prove the rebuild never rewrites them.
    void SetUp() override {
        fs::create_directories(m_device);
        WriteText(m_folder / "default.Json", R"({"Device":[{"LightInfo":{"Light":4}}]})");
        // Three profiles of the user; the middle one was written last.
        const std::pair<const char*, const char*> profiles[] = {{"2024_01_01_10_00_00_000", "Work"},
                                                                {"2024_01_02_10_00_00_000", "Gäming"},
                                                                {"2024_01_03_10_00_00_000", "work"}};
        std::time_t when = 1'700'000'000;
        for (const auto& [id, name] : profiles) {
            const fs::path file = m_device / (std::string(id) + ".Json");
            WriteText(file, std::string(R"({"Device":[{"LightInfo":{"Light":1}}],"profilename":")") + name +
                                "\",\"profileUUID\":\"" + id + "\"}");
            SetWritten(file, when);
            m_before[file] = ReadText(file);
            when += 10;
        }
        // After the loop `when` is 1'700'000'030, later than every other profile.
        SetWritten(m_device / "2024_01_02_10_00_00_000.Json", when);
        WriteText(m_device / "notes.txt", "not a profile");
        WriteText(m_device / "broken.Json", "{\"Device\":");
    }

    fs::path ListFile() const { return m_device / "ProfileList.ini"; }

    TempFolder m_folder;
    // Declared after m_folder, so it is initialized after it and can build on its path.
    fs::path m_device = m_folder / "keyboard";
    std::map<fs::path, std::string> m_before;
};

// Whatever the damage, InitProfileList relists the three profiles in id order, with "work" renamed
// to "work(1)". It selects the newest one and reports ListRebuilt with count 3.
TEST_P(ProfileListRebuild, ListsTheProfileFilesAgainAndSaysSo) {
    const std::string truncated = R"({"profilelist":[{"profilename":"Work","profileUUID":"2024_01_01_1)";
    switch (GetParam().damage) {
    case ListDamage::Truncated:
        WriteText(ListFile(), truncated);
        break;
    case ListDamage::Empty:
        WriteText(ListFile(), "");
        break;
    case ListDamage::Missing:
        break;
    case ListDamage::Folder:
        fs::create_directory(ListFile());
        break;
    case ListDamage::Unreadable:
        WriteText(ListFile(), truncated);
        // One failed read, as from a bad sector; what is written later reads fine.
        testing::SetOpenFailureHook([file = ListFile(), failures = 1](const fs::path& p) mutable {
            return p == file && failures-- > 0 ? EIO : 0;
        });
        break;
    case ListDamage::NoEntries:
        WriteText(ListFile(), R"({"profilelist":[],"profileselect":0})");
        break;
    }
    Notices notices;
    CProfileList list(1, m_device, m_folder / "default.Json");
    ASSERT_TRUE(list.InitProfileList());
    testing::SetOpenFailureHook(nullptr);

    const std::vector<ProfileListEntry> expected = {{"Work", "2024_01_01_10_00_00_000"},
                                                    {"Gäming", "2024_01_02_10_00_00_000"},
                                                    {"work(1)", "2024_01_03_10_00_00_000"}};
    EXPECT_EQ(list.Profiles(), expected);
    // Index 1 because SetUp gave the middle profile the latest time.
    EXPECT_EQ(list.GetSelectedIndex(), 1) << "the profile written last is selected";
    EXPECT_EQ(list.SelectedProfilePath(), m_device / "2024_01_02_10_00_00_000.Json");
    for (const auto& [file, text] : m_before) {
        EXPECT_EQ(ReadText(file), text) << file;
    }
    const StoreNotice* notice = notices.Find(StoreProblem::ListRebuilt);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->file, ListFile());
    EXPECT_EQ(notice->count, 3);
    // A missing list has nothing to keep aside; an empty file, a folder or a list with no entries
    // is still moved to .unreadable.
    if (GetParam().damage == ListDamage::Missing) {
        EXPECT_TRUE(notice->keptAs.empty());
    } else {
        EXPECT_EQ(notice->keptAs, m_device / "ProfileList.ini.unreadable");
    }
    // Only these two kinds wrote text; for Unreadable the copy reads fine because the hook fails
    // just once.
    if (GetParam().damage == ListDamage::Truncated || GetParam().damage == ListDamage::Unreadable) {
        EXPECT_EQ(ReadText(notice->keptAs), truncated);
    }
    // Stored: the next start reads the rebuilt list as it is and says nothing.
    Notices later;
    CProfileList again(1, m_device, m_folder / "default.Json");
    ASSERT_TRUE(again.InitProfileList());
    EXPECT_EQ(again.Profiles(), expected);
    EXPECT_EQ(again.GetSelectedIndex(), 1);
    EXPECT_TRUE(later.list.empty());
}

INSTANTIATE_TEST_SUITE_P(Damage, ProfileListRebuild,
                         ::testing::Values(DamageCase{"Truncated", ListDamage::Truncated},
                                           DamageCase{"Empty", ListDamage::Empty},
                                           DamageCase{"Missing", ListDamage::Missing},
                                           DamageCase{"Folder", ListDamage::Folder},
                                           DamageCase{"Unreadable", ListDamage::Unreadable},
                                           DamageCase{"NoEntries", ListDamage::NoEntries}),
                         [](const auto& p) { return std::string(p.param.name); });

// 100000 entries with profileselect 70000 are cut to 50: the first 49 plus the selected entry,
// which moves to index 49. The whole text is kept as ProfileList.ini.full, and AddProfile refuses
// because the list is already at the limit.
TEST(ProfileListLimit, AHundredThousandEntriesAreCutToFiftyAndTheWholeListIsKept) {
    TempFolder folder;
    const fs::path device = folder / "keyboard";
    fs::create_directories(device);
    WriteText(folder / "default.Json", R"({"Device":[{"LightInfo":{"Light":4}}]})");
    std::string text = "{\"profilelist\":[";
    for (int i = 0; i < 100'000; ++i) {
        text += (i == 0 ? "" : ",");
        text += "{\"profilename\":\"p" + std::to_string(i) + "\",\"profileUUID\":\"id" + std::to_string(i) +
                "\"}";
    }
    text += "],\"profileselect\":70000}";
    WriteText(device / "ProfileList.ini", text);

    Notices notices;
    CProfileList list(1, device, folder / "default.Json");
    ASSERT_TRUE(list.InitProfileList());
    const std::vector<ProfileListEntry> profiles = list.Profiles();
    ASSERT_EQ(profiles.size(), 50u);
    EXPECT_EQ(profiles[0], (ProfileListEntry{"p0", "id0"}));
    EXPECT_EQ(profiles[48], (ProfileListEntry{"p48", "id48"}));
    EXPECT_EQ(profiles[49], (ProfileListEntry{"p70000", "id70000"})) << "the selected profile stays";
    EXPECT_EQ(list.GetSelectedIndex(), 49);
    EXPECT_EQ(ReadText(device / "ProfileList.ini.full"), text);
    const StoreNotice* notice = notices.Find(StoreProblem::ListTrimmed);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->keptAs, device / "ProfileList.ini.full");
    EXPECT_EQ(notice->count, 50);
    EXPECT_FALSE(list.AddProfile()) << "the limit holds";
}

// The macro files are listed in id order, not the order they were written; the unparsable .mac is
// left out, so the count is 2. A new macro gets index 2 and the name macro_1, after the recovered
// ones.
TEST(MacroListRebuild, ABrokenListIsRebuiltFromTheMacroFilesInOrder) {
    TempFolder folder;
    const std::string broken = R"({"MacroInfo":[{"MacroName":"Combo","Gu)";
    WriteText(folder / "macro.config", broken);
    WriteText(folder / "2024_02_01_00_00_00_000.mac", R"({"MacroName":"Second","Events":[],"Version":64})");
    WriteText(folder / "2024_01_01_00_00_00_000.mac", R"({"MacroName":"Combo","Events":[],"Version":64})");
    WriteText(folder / "2024_03_01_00_00_00_000.mac", "{\"MacroName\":");
    Notices notices;
    CMacroStore store(folder.Path());
    const std::vector<MacroListEntry> expected = {{"Combo", "2024_01_01_00_00_00_000"},
                                                  {"Second", "2024_02_01_00_00_00_000"}};
    EXPECT_EQ(store.Macros(), expected);
    const StoreNotice* notice = notices.Find(StoreProblem::ListRebuilt);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->count, 2);
    EXPECT_EQ(ReadText(notice->keptAs), broken);
    // A new macro joins the rebuilt list rather than starting an empty one.
    const std::optional<int> added = store.NewMacro();
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, 2);
    EXPECT_EQ(store.MacroNames(), (std::vector<std::string>{"Combo", "Second", "macro_1"}));
}

// With no macro files the rebuilt list is empty, yet NewMacro still works, and the damaged "{" is
// kept at macro.config.unreadable.
TEST(MacroListRebuild, NoMacroFilesMeansNoMacrosAndADamagedListIsStillKept) {
    TempFolder folder;
    WriteText(folder / "macro.config", "{");
    Notices notices;
    CMacroStore store(folder.Path());
    EXPECT_TRUE(store.Macros().empty());
    ASSERT_TRUE(store.NewMacro());
    EXPECT_EQ(ReadText(folder / "macro.config.unreadable"), "{");
}

} // namespace
} // namespace holta::store
