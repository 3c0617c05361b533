/*
 * Drives a keyboard's profile panel through its buttons, combo box and inline name edit, and
 * checks that the combo, the ProfileList.ini list and the per-profile .Json files agree after each
 * action. Every profile is a file named by its identifier plus an entry in the list, whose
 * profileselect holds the selected index. Choosing a profile in the combo only schedules a switch:
 * the stored selection and the ProfileSwitched signal follow after
 * CDeviceProfileUI::kSwitchDelayMs, so the tests wait on that signal. The fixture's prompts stand
 * in for dialogs. They record what was asked or reported and answer from fields a test sets
 * beforehand.
 */
#include "controls/ControlRegistry.h"
#include "editors/profile/CDeviceProfileUI.h"
#include "editors/profile/RegisterProfileControls.h"
#include "store/JsonFileHelper.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace holta::editors {
namespace {

namespace fs = std::filesystem;

constexpr int kKeyboardKind = 1;

// A keyboard's profile panel over a fresh user folder and the shipped default
// profile. The prompts are answered by the fixture and recorded.
class ProfileComboTest : public ::testing::Test {
protected:
    // The panel is shown and waited for because isVisible and keyboard focus, which the rename and
    // menu tests rely on, need a shown window.
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_folder = fs::path(m_temp.path().toStdString()) / "keyboard";
        fs::create_directories(m_folder);
        m_panel = std::make_unique<CDeviceProfileUI>();
        m_panel->SetPrompts(Prompts());
        ASSERT_TRUE(m_panel->InitProfileList(kKeyboardKind, m_folder, DefaultProfile()));
        m_panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    static fs::path DefaultProfile() {
        return fs::path(HOLTA_SOURCE_DATA_DIR) / "DefaultData" / "keyboard.Json";
    }

    ProfilePrompts Prompts() {
        ProfilePrompts prompts;
        // Every question is recorded and answered with m_answerYes, so a test sets that field to
        // false to take the no path.
        prompts.confirm = [this](const QString& key) {
            m_questions.push_back(key);
            return m_answerYes;
        };
        prompts.inform = [this](const QString& key) { m_messages.push_back(key); };
        prompts.informDetail = [this](const QString& key, const QString& detail) {
            m_messages.push_back(key);
            m_details.push_back(detail);
        };
        // Both file pickers return m_chosenFile; an empty optional acts as a cancelled dialog.
        prompts.chooseImportFile = [this]() -> std::optional<QString> { return m_chosenFile; };
        prompts.chooseExportFile = [this](const QString&) -> std::optional<QString> { return m_chosenFile; };
        return prompts;
    }

    QComboBox* Combo() const { return m_panel->findChild<QComboBox*>("device_profile_combo"); }
    QLineEdit* NameEdit() const { return m_panel->findChild<QLineEdit*>("device_profile_name_edit"); }
    QAbstractButton* Button(const char* name) const { return m_panel->findChild<QAbstractButton*>(name); }

    // Fails the current test when no button has that object name, instead of clicking through a
    // null pointer.
    void Click(const char* name) const {
        QAbstractButton* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::vector<std::string> ComboNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < Combo()->count(); ++i) {
            names.push_back(Combo()->itemText(i).toStdString());
        }
        return names;
    }

    // Read from disk on each call, so checks see what the panel has written rather than what it
    // shows.
    Json::Value ListFile() const { return store::ReadJsonFile(m_folder / "ProfileList.ini"); }

    std::vector<std::string> ListNames() const {
        std::vector<std::string> names;
        const Json::Value list = ListFile();
        for (const Json::Value& entry : list["profilelist"]) {
            names.push_back(entry["profilename"].asString());
        }
        return names;
    }

    std::string ListUuid(int index) const {
        return ListFile()["profilelist"][static_cast<Json::ArrayIndex>(index)]["profileUUID"].asString();
    }

    // The profile files in the folder, by identifier.
    std::set<std::string> FilesOnDisk() const {
        // Only .Json files count, so ProfileList.ini is left out. Comparing this set with
        // ListedUuids shows that there is neither a stray file nor a listed profile without one.
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder)) {
            if (entry.path().extension() == ".Json") {
                files.insert(entry.path().stem().string());
            }
        }
        return files;
    }

    std::set<std::string> ListedUuids() const {
        std::set<std::string> uuids;
        const Json::Value list = ListFile();
        for (const Json::Value& entry : list["profilelist"]) {
            uuids.insert(entry["profileUUID"].asString());
        }
        return uuids;
    }

    // The file of the profile at list position index, found through its identifier.
    Json::Value ProfileFile(int index) const {
        return store::ReadJsonFile(m_folder / (ListUuid(index) + ".Json"));
    }

    // Adds profiles through the button until the list holds `count`, letting
    // each switch run out.
    void GrowTo(int count) {
        // Each add's switch is waited out, so the next add starts from a settled selection; the
        // switch signal comes from a timer after the click.
        while (Combo()->count() < count) {
            Click("device_add_btn");
            QSignalSpy spy(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
            ASSERT_TRUE(spy.wait(2000));
        }
    }

    // Selects like a user, then lets the switch run out.
    void SwitchTo(int index) {
        // setCurrentIndex with the index already shown emits no change, so the wait would time
        // out. A switch that is still pending is simply waited out instead.
        if (Combo()->currentIndex() == index && !m_panel->IsSwitchPending()) {
            return;
        }
        QSignalSpy spy(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
        Combo()->setCurrentIndex(index);
        ASSERT_TRUE(spy.wait(2000));
    }

    QTemporaryDir m_temp;
    fs::path m_folder;
    std::unique_ptr<CDeviceProfileUI> m_panel;
    bool m_answerYes = true;
    std::vector<QString> m_questions;
    std::vector<QString> m_messages;
    std::vector<QString> m_details; // the plain-text detail under a message
    std::optional<QString> m_chosenFile;
};

// A fresh folder gets one profile created from the default, and with only one profile the delete
// button is disabled.
TEST_F(ProfileComboTest, FirstStartShowsOneProfileBackedByAFile) {
    EXPECT_EQ(ComboNames(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_EQ(m_panel->GetSelectedUUID().toStdString(), ListUuid(0));
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
    EXPECT_FALSE(Button("device_sub_btn")->isEnabled()) << "the only profile cannot be deleted";
}

// The list and the file change at once on the click, but the switch to the new profile arrives
// only after the delay, carrying index 1.
TEST_F(ProfileComboTest, AddButtonAppendsTheLowestFreeNameAndSwitchesToIt) {
    QSignalSpy switched(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
    Click("device_add_btn");
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile2"}));
    EXPECT_EQ(ListNames(), ComboNames());
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
    ASSERT_TRUE(switched.wait(2000));
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.at(0).at(0).toInt(), 1);
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 1);
    EXPECT_EQ(m_panel->GetSelectedUUID().toStdString(), ListUuid(1));

    // The new file is the default profile with its own name and identifier.
    Json::Value expected = store::ReadJsonFile(DefaultProfile());
    expected["profilename"] = "profile2";
    expected["profileUUID"] = ListUuid(1);
    EXPECT_EQ(ProfileFile(1), expected);
}

// Starting from profile1 to profile3, deleting profile2 frees that name. The next add takes it as
// the lowest free name but still appends it at the end.
TEST_F(ProfileComboTest, AddFillsTheGapLeftByADeletedProfile) {
    GrowTo(3);
    SwitchTo(1);
    Click("device_sub_btn");
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile3"}));
    Click("device_add_btn");
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile3", "profile2"}));
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
}

// AddProfile is called directly. At store::kMaxProfiles the button is disabled, and a further call
// adds nothing and reports nothing.
TEST_F(ProfileComboTest, AddStopsAtFiftyProfiles) {
    while (Combo()->count() < store::kMaxProfiles) {
        const int before = Combo()->count();
        m_panel->AddProfile(); // as the menu would; each add runs the previous switch at once
        ASSERT_EQ(Combo()->count(), before + 1);
    }
    EXPECT_FALSE(Button("device_add_btn")->isEnabled());
    m_panel->AddProfile();
    EXPECT_EQ(Combo()->count(), store::kMaxProfiles);
    EXPECT_EQ(ListNames().size(), static_cast<std::size_t>(store::kMaxProfiles));
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(Button("device_copy_btn")->isEnabled()) << "copies are not limited";
}

TEST_F(ProfileComboTest, CopyButtonCopiesTheSelectedProfileWithoutSwitching) {
    // A marker written into the file shows that copying takes the file's content.
    Json::Value source = ProfileFile(0);
    source["Device"][0]["MarkerForCopy"] = 7;
    ASSERT_TRUE(store::WriteJsonFile(m_folder / (ListUuid(0) + ".Json"), source));

    QSignalSpy switched(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
    // The second copy of profile1 is named "profile1 copy copy" because "profile1 copy" already
    // exists.
    Click("device_copy_btn");
    Click("device_copy_btn");
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile1 copy", "profile1 copy copy"}));
    EXPECT_EQ(ListNames(), ComboNames());
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
    EXPECT_EQ(Combo()->currentIndex(), 0);
    // Copying neither selects the copy nor starts a switch.
    EXPECT_FALSE(m_panel->IsSwitchPending());
    EXPECT_EQ(switched.count(), 0);

    const Json::Value copy = ProfileFile(2);
    EXPECT_EQ(copy["Device"][0]["MarkerForCopy"].asInt(), 7);
    EXPECT_EQ(copy["profilename"].asString(), "profile1 copy copy");
    EXPECT_EQ(copy["profileUUID"].asString(), ListUuid(2));
}

// The copy takes the profile the combo shows, not the one still loaded, and the stored selection
// is 1 afterwards.
TEST_F(ProfileComboTest, CopyRightAfterASelectionCopiesTheProfileShown) {
    GrowTo(2);
    SwitchTo(0);
    Combo()->setCurrentIndex(1); // the switch is still waiting for its timer
    ASSERT_TRUE(m_panel->IsSwitchPending());
    Click("device_copy_btn");
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile2", "profile2 copy"}));
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 1);
}

// newSelection is the profile before the deleted one, or 0 when the first one is deleted.
struct DeleteCase {
    const char* label;
    int selected;
    std::vector<std::string> remaining;
    int newSelection;
};

class ProfileComboDeleteTest : public ProfileComboTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ProfileComboDeleteTest, DeleteButtonRemovesTheSelectedProfileAndItsFile) {
    const DeleteCase& c = GetParam();
    GrowTo(3);
    SwitchTo(c.selected);
    // The identifier is taken before deleting, to check afterwards that its file is gone.
    const std::string removedUuid = ListUuid(c.selected);

    QSignalSpy switched(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
    // The switch after a delete is counted without waiting, so it is sent during the click itself.
    Click("device_sub_btn");
    ASSERT_EQ(m_questions.size(), 1U);
    EXPECT_EQ(ComboNames(), c.remaining);
    EXPECT_EQ(ListNames(), c.remaining);
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
    EXPECT_FALSE(fs::exists(m_folder / (removedUuid + ".Json")));
    EXPECT_EQ(Combo()->currentIndex(), c.newSelection);
    EXPECT_EQ(ListFile()["profileselect"].asInt(), c.newSelection);
    ASSERT_EQ(switched.count(), 1) << "the page must load the profile that replaces the deleted one";
    EXPECT_EQ(switched.at(0).at(0).toInt(), c.newSelection);
    EXPECT_EQ(m_panel->GetSelectedUUID().toStdString(), ListUuid(c.newSelection));
}

INSTANTIATE_TEST_SUITE_P(, ProfileComboDeleteTest,
                         ::testing::Values(DeleteCase{"First", 0, {"profile2", "profile3"}, 0},
                                           DeleteCase{"Middle", 1, {"profile1", "profile3"}, 0},
                                           DeleteCase{"Last", 2, {"profile1", "profile2"}, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// Answering no to the single question leaves the combo and every file as they were.
TEST_F(ProfileComboTest, DeleteAnsweredNoKeepsEverything) {
    GrowTo(2);
    const std::set<std::string> before = FilesOnDisk();
    m_answerYes = false;
    Click("device_sub_btn");
    EXPECT_EQ(m_questions.size(), 1U);
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile2"}));
    EXPECT_EQ(FilesOnDisk(), before);
}

TEST_F(ProfileComboTest, TheLastProfileIsNeverDeleted) {
    GrowTo(2);
    Click("device_sub_btn");
    ASSERT_EQ(ComboNames(), std::vector<std::string>{"profile1"});
    const std::set<std::string> before = FilesOnDisk();
    m_questions.clear();

    EXPECT_FALSE(Button("device_sub_btn")->isEnabled());
    // DeleteProfile refuses before asking when one profile is left, so a caller that bypasses the
    // disabled button changes nothing.
    m_panel->DeleteProfile(); // as a menu entry would
    EXPECT_TRUE(m_questions.empty()) << "no question for a delete that cannot happen";
    EXPECT_EQ(ComboNames(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(ListNames(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(FilesOnDisk(), before);
}

TEST_F(ProfileComboTest, InlineRenameCommitsOnEnter) {
    // The edit button swaps the combo for a line edit holding the current name.
    Click("device_profile_edit_save_btn");
    ASSERT_TRUE(m_panel->IsRenaming());
    EXPECT_TRUE(NameEdit()->isVisible());
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(NameEdit()->text(), "profile1");

    NameEdit()->selectAll();
    QTest::keyClicks(NameEdit(), QStringLiteral("Gaming "));
    NameEdit()->insert(QStringLiteral("\u00e9")); // beyond what key clicks can type
    QTest::keyClick(NameEdit(), Qt::Key_Return);
    EXPECT_FALSE(m_panel->IsRenaming());
    EXPECT_TRUE(Combo()->isVisible());
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Gaming \u00e9"));
    // The same name as UTF-8 bytes, which is how the list file holds it.
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Gaming \xc3\xa9"});
    EXPECT_EQ(ProfileFile(0)["profilename"].asString(), "Gaming \xc3\xa9");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ProfileComboTest, InlineRenameCommitsWhenTheEditLosesFocus) {
    Click("device_profile_edit_save_btn");
    NameEdit()->selectAll();
    QTest::keyClicks(NameEdit(), QStringLiteral("Work"));
    // Moving focus to another widget ends the edit and keeps the typed name, just as Return does.
    Button("device_add_btn")->setFocus(); // focus moves away
    EXPECT_FALSE(m_panel->IsRenaming());
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Work"});
}

TEST_F(ProfileComboTest, EscapeCancelsTheInlineRename) {
    Click("device_profile_edit_save_btn");
    NameEdit()->selectAll();
    QTest::keyClicks(NameEdit(), QStringLiteral("Discarded"));
    // Escape ends the edit, discards the typed name and reports nothing.
    QTest::keyClick(NameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(m_panel->IsRenaming());
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("profile1"));
    EXPECT_EQ(ListNames(), std::vector<std::string>{"profile1"});
    EXPECT_TRUE(m_messages.empty());
}

struct RefusedRename {
    const char* label;
    const char* name;
    const char* message;
};

class ProfileComboRefusedRenameTest : public ProfileComboTest,
                                      public ::testing::WithParamInterface<RefusedRename> {};

// A refused rename still ends rename mode, shows exactly one message and leaves the combo, the
// list and profile2's file unchanged.
TEST_P(ProfileComboRefusedRenameTest, ChangesNothingAndSaysWhy) {
    const RefusedRename& c = GetParam();
    GrowTo(2); // profile1, profile2 with profile2 selected
    const Json::Value fileBefore = ProfileFile(1);

    Click("device_profile_edit_save_btn");
    NameEdit()->clear();
    QTest::keyClicks(NameEdit(), QString::fromUtf8(c.name));
    QTest::keyClick(NameEdit(), Qt::Key_Return);

    EXPECT_FALSE(m_panel->IsRenaming());
    EXPECT_EQ(m_messages, std::vector<QString>{QString::fromLatin1(c.message)});
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "profile2"}));
    EXPECT_EQ(ListNames(), ComboNames());
    EXPECT_EQ(ProfileFile(1), fileBefore);
}

// The name check ignores case, so PROFILE1 collides with profile1. An empty or all-space name gets
// its own message.
INSTANTIATE_TEST_SUITE_P(, ProfileComboRefusedRenameTest,
                         ::testing::Values(RefusedRename{"OtherProfilesName", "profile1", "message_text_5"},
                                           RefusedRename{"OtherNameOtherCase", "PROFILE1", "message_text_5"},
                                           RefusedRename{"Spaces", "   ", "message_text_25"},
                                           RefusedRename{"Empty", "", "message_text_25"}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(ProfileComboTest, RenameToItsOwnNameIsAccepted) {
    // RenameProfile returns 1 when it accepts. The duplicate check skips the profile itself, so a
    // change of case alone is stored.
    EXPECT_EQ(m_panel->RenameProfile(QStringLiteral("profile1")), 1);
    EXPECT_EQ(m_panel->RenameProfile(QStringLiteral("Profile1")), 1);
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Profile1"});
}

TEST_F(ProfileComboTest, QuickSelectionsSwitchOnceToTheLastOne) {
    GrowTo(4);
    SwitchTo(0);
    const std::string firstUuid = ListUuid(0);

    QSignalSpy switched(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
    Combo()->setFocus();
    // Three Down keys within the delay move the combo to index 3 while the switch is still
    // pending.
    QTest::keyClick(Combo(), Qt::Key_Down);
    QTest::keyClick(Combo(), Qt::Key_Down);
    QTest::keyClick(Combo(), Qt::Key_Down);
    ASSERT_EQ(Combo()->currentIndex(), 3);
    // Nothing is switched or stored while the selection may still move on.
    EXPECT_EQ(switched.count(), 0);
    EXPECT_TRUE(m_panel->IsSwitchPending());
    EXPECT_EQ(m_panel->GetSelectedUUID().toStdString(), firstUuid);
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 0);

    // Only the last selection is switched to, and only once.
    ASSERT_TRUE(switched.wait(2000));
    QTest::qWait(2 * CDeviceProfileUI::kSwitchDelayMs); // room for a stray second switch
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.at(0).at(0).toInt(), 3);
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 3);
    EXPECT_EQ(m_panel->GetSelectedUUID().toStdString(), ListUuid(3));
}

// Going to 1 and back to 0 before the timer fires ends on the profile already loaded, so no switch
// and no store follow.
TEST_F(ProfileComboTest, SelectingAwayAndBackBeforeTheDelaySwitchesNothing) {
    GrowTo(2);
    SwitchTo(0);
    QSignalSpy switched(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
    Combo()->setCurrentIndex(1);
    Combo()->setCurrentIndex(0);
    QTest::qWait(2 * CDeviceProfileUI::kSwitchDelayMs);
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 0);
}

// SelectProfile with false bypasses the timer: the selection is stored at once and no
// ProfileSwitched is sent, even after twice the delay.
TEST_F(ProfileComboTest, SelectWithoutEventStoresAtOnceAndSendsNothing) {
    GrowTo(2);
    QSignalSpy switched(m_panel.get(), &CDeviceProfileUI::ProfileSwitched);
    m_panel->SelectProfile(0, false);
    EXPECT_FALSE(m_panel->IsSwitchPending());
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 0);
    QTest::qWait(2 * CDeviceProfileUI::kSwitchDelayMs);
    EXPECT_EQ(switched.count(), 0);
}

TEST_F(ProfileComboTest, ResetReplacesTheSelectedProfileByTheDefaultsAfterAsking) {
    const fs::path file = m_folder / (ListUuid(0) + ".Json");
    Json::Value edited = ProfileFile(0);
    // A marker in the file shows whether the reset rewrote it.
    edited["Device"][0]["MarkerForReset"] = 1;
    ASSERT_TRUE(store::WriteJsonFile(file, edited));
    QSignalSpy reset(m_panel.get(), &CDeviceProfileUI::ProfileReset);

    // Answering no keeps the file and sends no ProfileReset; each click asks the question again.
    m_answerYes = false;
    Click("device_reset_btn");
    EXPECT_EQ(store::ReadJsonFile(file), edited);
    EXPECT_EQ(reset.count(), 0);

    m_answerYes = true;
    Click("device_reset_btn");
    EXPECT_EQ(m_questions, (std::vector<QString>{"message_text_22", "message_text_22"}));
    // A reset file is the default profile carrying the old name and identifier, and ProfileReset
    // names index 0.
    Json::Value expected = store::ReadJsonFile(DefaultProfile());
    expected["profilename"] = "profile1";
    expected["profileUUID"] = ListUuid(0);
    EXPECT_EQ(store::ReadJsonFile(file), expected);
    ASSERT_EQ(reset.count(), 1);
    EXPECT_EQ(reset.at(0).at(0).toInt(), 0);
}

TEST_F(ProfileComboTest, ExportThenImportAddsTheFileUnderItsTitle) {
    // The file name of the export target becomes the title of the imported profile.
    const QString exported = m_temp.filePath(QStringLiteral("Gaming.json"));
    m_chosenFile = exported;
    Click("device_export_btn");
    ASSERT_TRUE(fs::exists(exported.toStdString()));
    EXPECT_EQ(store::ReadJsonFile(exported.toStdString()), ProfileFile(0));

    // The same file is imported twice; the second import gets "(1)" added because "Gaming" exists.
    // Imports get fresh identifiers and leave the selection unchanged.
    Click("device_import_btn");
    Click("device_import_btn");
    EXPECT_EQ(ComboNames(), (std::vector<std::string>{"profile1", "Gaming", "Gaming(1)"}));
    EXPECT_EQ(ListNames(), ComboNames());
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_EQ(ProfileFile(2)["profilename"].asString(), "Gaming(1)");
    EXPECT_EQ(ProfileFile(2)["profileUUID"].asString(), ListUuid(2));
}

// A file without a profileUUID is not accepted as a profile, and a cancelled picker adds nothing
// either.
TEST_F(ProfileComboTest, ImportOfAFileThatIsNoProfileAddsNothing) {
    const fs::path notProfile = fs::path(m_temp.path().toStdString()) / "notes.json";
    Json::Value document(Json::objectValue);
    document["profilename"] = "no identifier";
    ASSERT_TRUE(store::WriteJsonFile(notProfile, document));
    m_chosenFile = QString::fromStdString(notProfile.string());
    Click("device_import_btn");
    m_chosenFile.reset(); // cancelled dialog
    Click("device_import_btn");
    EXPECT_EQ(ComboNames(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(FilesOnDisk(), ListedUuids());
}

// A profile whose numbers would wrap or grow the file is refused whole: no
// profile is added, no file changes, and the message names file and member.
TEST_F(ProfileComboTest, ImportRefusesAHugeValuedProfileAndSaysWhy) {
    Json::Value document = store::ReadJsonFile(DefaultProfile());
    document["profilename"] = "x";
    document["profileUUID"] = "y";
    // 18446744073709551615 is the largest unsigned 64-bit value, written into two members.
    document["Device"][0]["CustomLightMode"]["CustomLightModeGroupIndex"] = Json::UInt64(18446744073709551615ULL);
    document["Device"][0]["LightInfo"]["Red"] = Json::UInt64(18446744073709551615ULL);
    const fs::path file = fs::path(m_temp.path().toStdString()) / "Huge.json";
    ASSERT_TRUE(store::WriteJsonFile(file, document));
    // Maps each file in the profile folder to its bytes, so the comparison covers the list and
    // every profile file.
    const auto snapshot = [this] {
        std::map<std::string, std::string> files;
        for (const auto& item : fs::directory_iterator(m_folder)) {
            std::ifstream in(item.path(), std::ios::binary);
            files[item.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    const auto before = snapshot();
    m_chosenFile = QString::fromStdString(file.string());
    Click("device_import_btn");
    EXPECT_EQ(ComboNames(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_messages, std::vector<QString>{"profile_import_refused_text"});
    ASSERT_EQ(m_details.size(), 1U);
    // The detail names both the imported file and the offending value.
    EXPECT_TRUE(m_details[0].contains(QStringLiteral("Huge.json")));
    EXPECT_TRUE(m_details[0].contains(QStringLiteral("18446744073709551615"))) << m_details[0].toStdString();
}

TEST_F(ProfileComboTest, AFailedExportIsReported) {
    // Writing into a folder that does not exist fails, and the failure is reported.
    m_chosenFile = m_temp.filePath(QStringLiteral("missing-folder/out.json"));
    Click("device_export_btn");
    EXPECT_EQ(m_messages, std::vector<QString>{"profile_file_failed_text"});
}

TEST_F(ProfileComboTest, SpreadButtonFoldsTheProfileMenu) {
    ASSERT_TRUE(m_panel->IsProfileMenuVisible());
    // The spread button toggles the profile menu, and buttons in the hidden menu report not
    // visible.
    Click("profile_fun_spread_btn");
    EXPECT_FALSE(m_panel->IsProfileMenuVisible());
    EXPECT_FALSE(Button("device_add_btn")->isVisible());
    Click("profile_fun_spread_btn");
    EXPECT_TRUE(m_panel->IsProfileMenuVisible());
}

TEST_F(ProfileComboTest, PanelIsReopenedFromTheStoredList) {
    GrowTo(3);
    SwitchTo(1);
    // A second panel on the same folder restores the three profiles and the stored selection 1
    // from ProfileList.ini.
    CDeviceProfileUI reopened;
    ASSERT_TRUE(reopened.InitProfileList(kKeyboardKind, m_folder, DefaultProfile()));
    auto* combo = reopened.findChild<QComboBox*>("device_profile_combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(reopened.GetSelectedUUID().toStdString(), ListUuid(1));
}

// Layouts may name the panel by its class or by its element name, and both names must give a
// CDeviceProfileUI.
TEST(ProfileControlRegistration, LayoutsCreateThePanelByClassOrElementName) {
    controls::ControlRegistry registry;
    RegisterProfileControls(registry);
    for (const QString& name : {QStringLiteral("CDeviceProfileUI"), QStringLiteral("deviceprofile")}) {
        std::unique_ptr<QWidget> widget(registry.Create(name, nullptr));
        EXPECT_NE(qobject_cast<CDeviceProfileUI*>(widget.get()), nullptr) << name.toStdString();
    }
}

} // namespace
} // namespace holta::editors
