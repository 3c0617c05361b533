// Deleting a macro that keys refer to: every profile of the folder keeps
// pointing at the macros it meant.
#include "editors/MacroEditorFixture.h"
#include "editors/macro/MacroKeyRenumber.h"
#include "store/MacroStore.h"

#include <fstream>
#include <sstream>

namespace holta::editors::test {
namespace {

constexpr std::uint32_t kKeyA = 0x200004;
constexpr std::uint32_t kKeyB = 0x200005;
constexpr std::uint32_t kLeftButton = 0x100100;

// Packs a type byte and a macro number into a stored key code. For example, Macro(2) is 0x70 << 16
// | 2 << 8 = 0x700200, and Macro(3, 0x71) | 5 = 0x710305; renumbering must keep that low byte 5.
constexpr std::uint32_t Macro(int number, std::uint8_t type = 0x70) {
    return (std::uint32_t{type} << 16) | (static_cast<std::uint32_t>(number) << 8);
}

// One key as a profile file stores it: the code in use and the code it falls back to.
struct Key {
    std::uint32_t assignment;
    std::uint32_t defaults;
};

// Reads the whole file as raw bytes, so a cancelled delete can be shown to leave every byte as it
// was.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Four macros and four listed profiles: "first" and "second" on disk, "open"
// (the page's) on disk and in the page, "gone" listed without a file.
class DeleteMacroTest : public MacroEditorTest {
protected:
    // Each macro gets one event with button 4 + i, so a macro can still be identified by its
    // content after renumbering (macro 3 holds 7). The page's keys differ from the "open"
    // profile's file, so the tests show which of the two a deletion changes for the open profile.
    void SetUp() override {
        MacroEditorTest::SetUp();
        store::CMacroStore macros(m_folder);
        for (int i = 0; i < 4; ++i) {
            const auto index = macros.NewMacro();
            ASSERT_TRUE(index);
            ASSERT_TRUE(macros.SaveMacro(*index, {{10, static_cast<std::uint8_t>(4 + i), true, 0}}));
        }
        WriteProfile("first",
                     {{Macro(2), kKeyA}, {Macro(3, 0x71) | 5, kKeyB}, {Macro(1), kKeyA}, {kKeyB, kKeyB}});
        WriteProfile("second", {{Macro(3), kKeyA}, {kLeftButton, kLeftButton}});
        WriteProfile("open", {{Macro(0), kKeyA}, {kKeyB, kKeyB}});
        Json::Value list(Json::objectValue);
        for (const char* name : {"first", "second", "open", "gone"}) {
            Json::Value entry(Json::objectValue);
            entry["profilename"] = name;
            entry["profileUUID"] = std::string("uuid_") + name;
            list["profilelist"].append(entry);
        }
        // Index 2 in the list, so "open" is the selected profile that the page shows.
        list["profileselect"] = 2;
        ASSERT_TRUE(store::WriteJsonFile(m_folder / "ProfileList.ini", list));
        m_pageKeys = Keys({{Macro(2), kKeyA}, {Macro(3), kKeyB}});
        Open();
    }

    void WriteProfile(const std::string& name, const std::vector<Key>& keys) {
        Json::Value entry(Json::objectValue);
        // A member outside KeyList, used to check that rewriting a profile keeps what the
        // renumbering does not touch.
        entry["Other"] = "kept";
        for (const Key& key : keys) {
            Json::Value element(Json::objectValue);
            element["Assignment"] = key.assignment;
            element["DefaultAssignment"] = key.defaults;
            entry["KeyList"].append(element);
        }
        Json::Value document(Json::objectValue);
        document["Device"].append(entry);
        ASSERT_TRUE(store::WriteJsonFile(ProfileFile(name), document));
    }

    fs::path ProfileFile(const std::string& name) const { return m_folder / ("uuid_" + name + ".Json"); }

    std::vector<std::uint32_t> StoredKeys(const std::string& name) const {
        std::vector<std::uint32_t> keys;
        const Json::Value document = store::ReadJsonFile(ProfileFile(name));
        for (const Json::Value& key : document["Device"][0]["KeyList"]) {
            keys.push_back(key["Assignment"].asUInt());
        }
        return keys;
    }

    // Builds the page's key map: each entry's slot is its position, and both the current and the
    // default assignment are decoded from the stored codes.
    static std::vector<store::KeyMapEntry> Keys(const std::vector<Key>& keys) {
        std::vector<store::KeyMapEntry> entries;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto index = static_cast<std::uint16_t>(i);
            entries.push_back({{index, store::KeyCode::FromStored(keys[i].assignment), 0},
                               {index, store::KeyCode::FromStored(keys[i].defaults), 0}});
        }
        return entries;
    }
};

TEST_F(DeleteMacroTest, EveryProfileFallsBackOrMovesDown) {
    // Deleting macro 2 makes keys on it fall back to their default (kKeyA) and moves keys on macro
    // 3 down to 2, keeping their type and low byte; keys on macro 1 stay. The page uses macro 2,
    // so two questions are asked.
    m_panel->SelectMacro(2);
    Click("macro_btn_name_sub");
    EXPECT_EQ(m_questions, (std::vector<std::string>{"message_text_4", "message_text_2"}));

    EXPECT_EQ(StoredKeys("first"), (std::vector<std::uint32_t>{kKeyA, Macro(2, 0x71) | 5, Macro(1), kKeyB}));
    EXPECT_EQ(StoredKeys("second"), (std::vector<std::uint32_t>{Macro(2), kLeftButton}));
    // The open profile is renumbered through the page's keys checked below, not through its file.
    EXPECT_EQ(StoredKeys("open"), (std::vector<std::uint32_t>{Macro(0), kKeyB})) << "unchanged";
    EXPECT_EQ(store::ReadJsonFile(ProfileFile("first"))["Device"][0]["Other"].asString(), "kept");
    EXPECT_FALSE(fs::exists(ProfileFile("gone"))) << "a listed profile without a file is not created";

    EXPECT_EQ(m_pageKeys, Keys({{kKeyA, kKeyA}, {Macro(2), kKeyB}}));
    EXPECT_EQ(m_keysChanged, 1);
    // Names stay with their macros: macro_3 is gone and macro_4 keeps its name.
    EXPECT_EQ(m_names, (QStringList{"macro_1", "macro_2", "macro_4"}));
    EXPECT_TRUE(m_messages.empty());
    // The macro now numbered 2 is the one that was 3.
    EXPECT_EQ(store::CMacroStore(m_folder).ReadMacroEvents(2).at(0).button, 7);
}

TEST_F(DeleteMacroTest, CancellingEitherQuestionChangesNothing) {
    const std::string first = ReadBytes(ProfileFile("first"));
    const std::string list = ReadBytes(m_folder / "macro.config");
    // The second run answers yes first, so that it reaches the second question; refusing at either
    // point writes nothing.
    for (const std::vector<bool>& answers : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
        m_answers = answers;
        m_panel->SelectMacro(2);
        Click("macro_btn_name_sub");
        EXPECT_EQ(ReadBytes(ProfileFile("first")), first);
        EXPECT_EQ(ReadBytes(m_folder / "macro.config"), list);
        EXPECT_EQ(m_keysChanged, 0);
        EXPECT_EQ(MacroList()->count(), 4);
    }
}

TEST_F(DeleteMacroTest, UnusedByTheOpenProfileAsksOnce) {
    m_panel->SelectMacro(1);
    Click("macro_btn_name_sub");
    EXPECT_EQ(m_questions, std::vector<std::string>{"message_text_4"});
    // Deleting macro 1 makes its key fall back to kKeyA and moves keys on 2 and 3 down by one. The
    // page uses no macro 1, so only one question is asked.
    EXPECT_EQ(StoredKeys("first"), (std::vector<std::uint32_t>{Macro(1), Macro(2, 0x71) | 5, kKeyA, kKeyB}));
    EXPECT_EQ(m_pageKeys, Keys({{Macro(1), kKeyA}, {Macro(2), kKeyB}}));
    EXPECT_EQ(m_keysChanged, 1) << "renumbered keys are written to the device";
}

TEST(MacroKeyRenumber, LastMacroDeletedLeavesOthersAlone) {
    std::vector<store::KeyMapEntry> keys{
        {{0, {0x70, 0, 0}, 0}, {0, {0x20, 0, 4}, 0}},
        {{1, {0x20, 0, 5}, 0}, {1, {0x20, 0, 5}, 0}},
    };
    const auto before = keys;
    // No key refers to macro 3, so the call reports false and leaves the keys untouched.
    EXPECT_FALSE(RenumberAfterMacroDeleted(keys, 3));
    EXPECT_EQ(keys, before);
    // The key whose current code is {0x70, 0, 0} takes its default code once macro 0 is gone.
    EXPECT_TRUE(RenumberAfterMacroDeleted(keys, 0));
    EXPECT_EQ(keys[0].current, (store::KeyAssignment{0, {0x20, 0, 4}, 0}));
}

} // namespace
} // namespace holta::editors::test
