/*
 * Tests the macro editor panel end to end through MacroEditorTest, whose capture and clock let a
 * test start recording, feed key and button events at chosen times, and stop. Each test checks
 * what a user would see in the lists and buttons, and what was saved as the macro's JSON document
 * and list. One test also checks the byte image CMacroStore builds for the device. Fixture fields
 * collect raised message keys, questions, details and macro names, and answer questions and file
 * dialogs in advance.
 */
#include "editors/MacroEditorFixture.h"
#include "store/MacroStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTimer>
#include <fstream>
#include <sstream>

namespace holta::editors::test {
namespace {

// Reads a whole file as bytes so files can be compared exactly; a file that cannot be opened reads
// as empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A recording with a held key, a key the table lacks, a modifier, a click
// and a long pause: the list, the saved file and the device image.
TEST_F(MacroEditorTest, RecordedSequenceReachesTheMacroImage) {
    Open();
    Click("macro_btn_name_add");
    // The clock reads 1000 when recording starts; the event times below are absolute on the same
    // clock.
    m_now = 1000;
    Click("macro_btn_starredio");
    ASSERT_TRUE(m_capture.IsRunning());
    EXPECT_TRUE(Find("macro_btn_stopredio")->isVisible());
    EXPECT_FALSE(Find("macro_btn_starredio")->isVisible());
    EXPECT_FALSE(Find<QWidget>("macro_name_tab")->isEnabled());
    // Starting recording is reported exactly once.
    EXPECT_EQ(m_recordingCalls, std::vector<bool>{true});

    FeedKey(0x1e, true, 1100); // A
    FeedKey(0x1e, true, 1130); // A repeats while held
    FeedKey(0x7f, true, 1140); // no such key
    // The repeated A at 1130 and the unknown key at 1140 are dropped, so six steps remain: A down
    // and up, Shift down, left down and up, and Shift up.
    FeedKey(0x1e, false, 1180);
    FeedKey(0x2a, true, 1500); // left Shift
    FeedButton(CapturedButton::Left, true, 1600);
    FeedButton(CapturedButton::Left, false, 1650);
    FeedKey(0x2a, false, 1650 + 70000);
    ASSERT_EQ(EventList()->count(), 6);
    Click("macro_btn_stopredio");
    EXPECT_FALSE(m_capture.IsRunning());
    EXPECT_EQ(m_recordingCalls, (std::vector<bool>{true, false}));

    const Json::Value document = MacroDocument(0);
    ASSERT_EQ(document["Events"].size(), 6u);
    // A step's delay is the time until the next kept step: A down at 1100 and A up at 1180 give
    // 80. The 70000 ms before Shift up is held at 65535, and the last step waits 0.
    EXPECT_EQ(document["Events"][0]["Delay"].asString(), "80");
    EXPECT_EQ(document["Events"][2]["Type"].asInt(), 9);
    EXPECT_EQ(document["Events"][4]["Delay"].asString(), "65535");
    EXPECT_EQ(document["Version"].asInt(), 64);

    const store::CMacroStore store(m_folder);
    // The image covers macro 0 within a budget of 32 * 128 bytes.
    const store::MacroImage image = store.BuildMacroImage({0}, 32 * 128);
    ASSERT_EQ(image.status, store::MacroImageStatus::Built);
    // Delays are two bytes, low byte first: 0x40 0x01 is 320, the time from A up at 1180 to Shift
    // down at 1500. The header's 46 is 18 bytes up to the block, 4 for the count and 6 steps of 4
    // bytes each.
    const std::vector<std::uint8_t> expected{
        0xAA, 0x55, 0x2E, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // header: 46 bytes, 1 macro
        0x12, 0x00,                                                       // block at 18
        0x06, 0x00, 0x00, 0x00,                                           // 6 steps
        0x50, 0x00, 0x8A, 0x04,                                           // A down, 80 ms
        0x40, 0x01, 0x0A, 0x04,                                           // A up, 320 ms
        0x64, 0x00, 0x89, 0x02,                                           // left Shift down, 100 ms
        0x32, 0x00, 0x81, 0x01,                                           // left button down, 50 ms
        0xFF, 0xFF, 0x01, 0x01,                                           // left button up, capped pause
        0x00, 0x00, 0x09, 0x02,                                           // left Shift up, last
    };
    EXPECT_EQ(image.bytes, expected);
}

struct ModeCase {
    const char* name;
    bool tickFixed; // through the start button and "macro_check_time"
    DelayMode mode; // otherwise started with this mode
    const char* fixedText;
    const char* first;
    const char* second;
    const char* fixedShown;
};

// Each case records A at 1100 and a second key at 1400 under one delay mode, then checks both
// delays and the fixed-delay edit.
class MacroEditorModes : public MacroEditorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MacroEditorModes, DelayOfTheFirstOfTwoKeys) {
    const ModeCase& c = GetParam();
    Open();
    Click("macro_btn_name_add");
    Find<QLineEdit>("macro_fixed_time_edit")->setText(QString::fromLatin1(c.fixedText));
    m_now = 1000;
    // Ticking macro_check_time before the start button gives the fixed mode; the other cases call
    // StartRecording with their mode directly.
    if (c.tickFixed) {
        Find<QCheckBox>("macro_check_time")->setChecked(true);
        Click("macro_btn_starredio");
    } else {
        ASSERT_TRUE(m_panel->StartRecording(c.mode, RecordVariant::Append));
    }
    FeedKey(0x1e, true, 1100);
    FeedKey(0x30, true, 1400);
    Click("macro_btn_stopredio");
    const Json::Value events = MacroDocument(0)["Events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["Delay"].asString(), c.first);
    EXPECT_EQ(events[1]["Delay"].asString(), c.second);
    EXPECT_EQ(Find<QLineEdit>("macro_fixed_time_edit")->text().toStdString(), c.fixedShown);
}

// Measured gives 300 (1400 - 1100), and 0 for the last key. Fixed uses the edit's 50 for both
// keys. A fixed 70000 is capped to 65535, and the edit then shows the capped value. None gives 0
// for both and leaves the edit as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroEditorModes,
    ::testing::Values(ModeCase{"Measured", false, DelayMode::Measured, "50", "300", "0", "50"},
                      ModeCase{"FixedFromTheCheckBox", true, DelayMode::Fixed, "50", "50", "50", "50"},
                      ModeCase{"FixedCappedAndWrittenBack", true, DelayMode::Fixed, "70000", "65535", "65535",
                               "65535"},
                      ModeCase{"None", false, DelayMode::None, "50", "0", "0", "50"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MacroEditorTest, FullListStopsRecordingAndSaysSo) {
    store::CMacroStore store(m_folder);
    const auto index = store.NewMacro();
    ASSERT_TRUE(index);
    ASSERT_TRUE(
        store.SaveMacro(*index, std::vector<store::MacroEvent>(kMaxMacroEvents - 2, {10, 4, true, 5})));
    Open();
    m_panel->SelectMacro(0);
    ASSERT_EQ(EventList()->count(), kMaxMacroEvents - 2);

    EXPECT_TRUE(m_panel->InsertMouseClick(CapturedButton::Left));
    ASSERT_EQ(EventList()->count(), kMaxMacroEvents) << "a click takes the last two places";
    m_messages.clear();
    // With the list full, a further click is refused and only the limit message is raised.
    EXPECT_FALSE(m_panel->InsertMouseClick(CapturedButton::Left));
    EXPECT_EQ(m_messages, std::vector<std::string>{"macro_event_limit_text"});

    m_messages.clear();
    Click("macro_btn_starredio");
    EXPECT_FALSE(m_capture.IsRunning()) << "a full list does not start recording";
    EXPECT_EQ(m_messages, std::vector<std::string>{"macro_event_limit_text"});

    // Deleting the last two steps frees two places, room for one key press and its release.
    m_panel->SelectEvent(kMaxMacroEvents - 1);
    Click("macro_btn_delete");
    m_panel->SelectEvent(kMaxMacroEvents - 2);
    Click("macro_btn_delete");
    ASSERT_EQ(EventList()->count(), kMaxMacroEvents - 2);
    m_messages.clear();
    Click("macro_btn_starredio");
    FeedKey(0x1e, true, 10);
    EXPECT_TRUE(m_capture.IsRunning());
    FeedKey(0x1e, false, 20);
    // A down takes one place and A up the last, which stops capture at once. The later key at 30
    // is not added, and the final saved step is the A up.
    EXPECT_FALSE(m_capture.IsRunning()) << "the step that fills the list ends the recording";
    EXPECT_FALSE(m_panel->IsRecording());
    EXPECT_TRUE(Find("macro_btn_starredio")->isVisible());
    EXPECT_EQ(m_messages, std::vector<std::string>{"macro_event_limit_text"});
    FeedKey(0x30, true, 30);
    EXPECT_EQ(EventList()->count(), kMaxMacroEvents);
    EXPECT_EQ(MacroDocument(0)["Events"].size(), static_cast<Json::ArrayIndex>(kMaxMacroEvents));
    EXPECT_EQ(MacroDocument(0)["Events"][kMaxMacroEvents - 1]["Action"].asString(), "up");
}

TEST_F(MacroEditorTest, AddRenameAndDeleteByClicking) {
    Open();
    Click("macro_btn_name_add");
    Click("macro_btn_name_add");
    Click("macro_btn_name_add");
    // New macros take the lowest free default names, and each is selected as it is added.
    EXPECT_EQ(m_names, (QStringList{"macro_1", "macro_2", "macro_3"}));
    EXPECT_EQ(MacroList()->currentRow(), 2) << "the new macro is selected";
    EXPECT_EQ(MacroList_()["MacroInfo"].size(), 3u);

    m_panel->SelectMacro(0);
    Find<QLineEdit>("macro_edit_macroname")->setText(QStringLiteral("Combo"));
    // Renaming clears the name edit and updates the list row, the saved list and m_names.
    Click("macro_btn_name_edit");
    EXPECT_EQ(MacroList()->item(0)->text(), QStringLiteral("Combo"));
    EXPECT_EQ(MacroList_()["MacroInfo"][0]["MacroName"].asString(), "Combo");
    EXPECT_TRUE(Find<QLineEdit>("macro_edit_macroname")->text().isEmpty());
    EXPECT_EQ(m_names.first(), QStringLiteral("Combo"));

    // Its own name (any case) and another's are refused; blank is ignored.
    for (const char* name : {"COMBO", "macro_2"}) {
        m_messages.clear();
        Find<QLineEdit>("macro_edit_macroname")->setText(QString::fromLatin1(name));
        Click("macro_btn_name_edit");
        EXPECT_EQ(m_messages, std::vector<std::string>{"message_text_5"}) << name;
    }
    m_messages.clear();
    Find<QLineEdit>("macro_edit_macroname")->setText(QStringLiteral("   "));
    Click("macro_btn_name_edit");
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(MacroList()->item(0)->text(), QStringLiteral("Combo"));

    // The next new name fills the gap of the renamed one.
    Click("macro_btn_name_add");
    // With macro_1 renamed to Combo, number 1 is free again, so the fourth macro takes macro_1
    // even though macro_2 and macro_3 exist.
    EXPECT_EQ(MacroList()->item(3)->text(), QStringLiteral("macro_1"));

    m_panel->SelectMacro(1);
    // Adding a click writes macro 1's own file, which deleting the macro must then remove.
    ASSERT_TRUE(m_panel->RunActionCommand(QStringLiteral("left_click")));
    const fs::path file = MacroFile(1);
    ASSERT_TRUE(fs::exists(file));
    // The first confirmation is answered no and cancels; the second delete asks the same question
    // again and goes ahead.
    m_answers = {false};
    Click("macro_btn_name_sub");
    EXPECT_EQ(MacroList()->count(), 4) << "cancelled";
    Click("macro_btn_name_sub");
    EXPECT_EQ(m_questions, (std::vector<std::string>{"message_text_4", "message_text_4"}));
    EXPECT_EQ(m_names, (QStringList{"Combo", "macro_3", "macro_1"}));
    EXPECT_FALSE(fs::exists(file));
    // After the deletion no macro is selected, so deleting macros and editing steps are disabled.
    EXPECT_EQ(MacroList()->currentRow(), -1);
    EXPECT_FALSE(Find("macro_btn_name_sub")->isEnabled());
    EXPECT_FALSE(Find<QWidget>("macro_action_layout")->isEnabled());
}

TEST_F(MacroEditorTest, FiftyMacrosAtMost) {
    Open();
    for (int i = 0; i < kMaxMacros; ++i) {
        // Each add up to kMaxMacros succeeds; at the limit the add button is disabled and a
        // further AddMacro fails without saving.
        ASSERT_TRUE(m_panel->AddMacro());
    }
    EXPECT_FALSE(Find("macro_btn_name_add")->isEnabled());
    EXPECT_FALSE(m_panel->AddMacro());
    EXPECT_EQ(MacroList_()["MacroInfo"].size(), static_cast<Json::ArrayIndex>(kMaxMacros));
}

TEST_F(MacroEditorTest, ClickOnTheStopButtonIsNotRecorded) {
    Open();
    Click("macro_btn_name_add");
    Click("macro_btn_starredio");
    const auto* stop = Find("macro_btn_stopredio");
    // All four button events land on the stop button's centre, and only the two right-button steps
    // are expected to be saved, so left presses there are not recorded.
    const QPoint onStop = stop->mapToGlobal(stop->rect().center());
    FeedButton(CapturedButton::Right, true, 10, onStop);
    FeedButton(CapturedButton::Right, false, 20, onStop);
    FeedButton(CapturedButton::Left, true, 30, onStop);
    FeedButton(CapturedButton::Left, false, 40, onStop);
    Click("macro_btn_stopredio");
    const Json::Value events = MacroDocument(0)["Events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["Button"].asInt(), 2);
    EXPECT_EQ(events[1]["Button"].asInt(), 2);
}

TEST_F(MacroEditorTest, HandMadeStepsAndEditing) {
    Open();
    Click("macro_btn_name_add");
    // left_click inserts a down step and an up step; the up step gets the fixed delay of 50.
    ASSERT_TRUE(m_panel->RunActionCommand(QStringLiteral("left_click")));
    ASSERT_EQ(EventList()->count(), 2);
    Json::Value events = MacroDocument(0)["Events"];
    EXPECT_EQ(events[0]["Action"].asString(), "down");
    EXPECT_EQ(events[1]["Action"].asString(), "up");
    EXPECT_EQ(events[1]["Delay"].asString(), "50") << "hand-made steps wait the fixed delay";

    // A move goes after the selected step; its distance keeps 8 bits.
    m_panel->SelectEvent(0);
    Find<QLineEdit>("mouse_y_up_edit")->setText(QStringLiteral("300"));
    // With step 0 selected, the move is inserted at row 1 and becomes selected; its distance of
    // 300 is stored as 300 & 0xFF, which is 44.
    Click("macro_inset_moveupkey_btn");
    events = MacroDocument(0)["Events"];
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1]["Type"].asInt(), 5);
    EXPECT_EQ(events[1]["Action"].asString(), "down");
    EXPECT_EQ(events[1]["Button"].asInt(), 300 & 0xFF);
    EXPECT_EQ(EventList()->currentRow(), 1);

    // The delay edit of a row saves when it is left.
    auto* delay = EventList()->itemWidget(EventList()->item(2))->findChild<QLineEdit*>("macro_delay");
    ASSERT_NE(delay, nullptr);
    delay->setFocus();
    delay->setText(QStringLiteral("1234"));
    // Return on the row's delay edit commits it; this row is the up step of the click.
    QTest::keyClick(delay, Qt::Key_Return);
    EXPECT_EQ(MacroDocument(0)["Events"][2]["Delay"].asString(), "1234");

    m_panel->SelectEvent(2);
    // Moving step 2 to the top carries its delay of 1234 and keeps it selected at row 0. Moving it
    // down puts it at row 1, which delete then removes.
    Click("macro_btn_uptop");
    events = MacroDocument(0)["Events"];
    EXPECT_EQ(events[0]["Delay"].asString(), "1234");
    EXPECT_EQ(events[0]["Action"].asString(), "up");
    EXPECT_EQ(EventList()->currentRow(), 0);
    Click("macro_btn_down");
    EXPECT_EQ(MacroDocument(0)["Events"][1]["Delay"].asString(), "1234");
    Click("macro_btn_delete");
    EXPECT_EQ(MacroDocument(0)["Events"].size(), 2u);
    // Deleting all clears both the saved events and the list.
    Click("macro_btn_deleteall");
    EXPECT_EQ(MacroDocument(0)["Events"].size(), 0u);
    EXPECT_EQ(EventList()->count(), 0);
}

TEST_F(MacroEditorTest, CancelDropsUnsavedDelays) {
    Open();
    Click("macro_btn_name_add");
    ASSERT_TRUE(m_panel->InsertMouseButton(CapturedButton::Middle, true));
    auto* delay = EventList()->itemWidget(EventList()->item(0))->findChild<QLineEdit*>("macro_delay");
    // The edit is changed without Return and without leaving it, so nothing is saved; cancel
    // reloads the row with the saved 50.
    delay->setText(QStringLiteral("999"));
    Click("macro_btn_cancel");
    delay = EventList()->itemWidget(EventList()->item(0))->findChild<QLineEdit*>("macro_delay");
    EXPECT_EQ(delay->text(), QStringLiteral("50"));
}

TEST_F(MacroEditorTest, ExportAndImport) {
    Open();
    Click("macro_btn_name_add");
    ASSERT_TRUE(m_panel->InsertMouseClick(CapturedButton::Right));
    m_chosenFile = QString::fromStdString((fs::path(m_temp.path().toStdString()) / "out.mac").string());
    // The chosen file answers the export dialog; the exported file is a byte copy of the macro's
    // saved file.
    Click("macro_btn_export");
    const fs::path exported = m_chosenFile->toStdString();
    EXPECT_EQ(ReadBytes(exported), ReadBytes(MacroFile(0)));

    // Importing that file adds macro_2, selects it with its two steps, and saves a file byte-equal
    // to the imported one.
    Click("macro_btn_import");
    EXPECT_EQ(m_names, (QStringList{"macro_1", "macro_2"}));
    EXPECT_EQ(MacroList()->currentRow(), 1);
    EXPECT_EQ(EventList()->count(), 2);
    EXPECT_EQ(ReadBytes(MacroFile(1)), ReadBytes(exported));

    // With no chosen file the dialog counts as cancelled, and nothing is added.
    m_chosenFile.reset();
    Click("macro_btn_import");
    EXPECT_EQ(MacroList()->count(), 2) << "cancelled";
}

TEST_F(MacroEditorTest, NewTakesTheNameTypedBeforehand) {
    Open();
    // Spaces around a typed name are trimmed, and the edit is cleared once the macro is added.
    Find<QLineEdit>("macro_edit_macroname")->setText(QStringLiteral("  Jump shot "));
    Click("macro_btn_name_add");
    EXPECT_EQ(m_names, (QStringList{"Jump shot"}));
    EXPECT_EQ(MacroList_()["MacroInfo"][0]["MacroName"].asString(), "Jump shot");
    EXPECT_TRUE(Find<QLineEdit>("macro_edit_macroname")->text().isEmpty());

    // A name in use (any case) adds nothing and says so.
    Find<QLineEdit>("macro_edit_macroname")->setText(QStringLiteral("JUMP SHOT"));
    Click("macro_btn_name_add");
    EXPECT_EQ(m_messages, std::vector<std::string>{"message_text_5"});
    EXPECT_EQ(MacroList()->count(), 1);

    Find<QLineEdit>("macro_edit_macroname")->clear();
    Click("macro_btn_name_add");
    EXPECT_EQ(m_names, (QStringList{"Jump shot", "macro_1"}));
}

TEST_F(MacroEditorTest, ImportKeepsTheNameInTheFileUnlessItIsTaken) {
    Open();
    Click("macro_btn_name_add");
    ASSERT_TRUE(m_panel->InsertMouseClick(CapturedButton::Right));
    const fs::path exported = fs::path(m_temp.path().toStdString()) / "out.mac";
    m_chosenFile = QString::fromStdString(exported.string());
    Click("macro_btn_export");
    Json::Value document = store::ReadJsonFile(exported);
    ASSERT_TRUE(document.isObject());

    struct Case {
        const char* inFile;
        const char* listed;
    };
    // Each case rewrites the exported file with a new MacroName and imports it. A free name is
    // kept, and a taken one in any case gives the next free default. The line break, tab and bell
    // leave single spaces between the words, and an empty name also gives a default.
    const Case cases[] = {
        {"Reload", "Reload"},
        {"RELOAD", "macro_2"},                 // taken (case does not count): the next free name
        {"Two\nlines\t\abell", "Two lines bell"},
        {"", "macro_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inFile);
        Json::Value named = document;
        named["MacroName"] = std::string(c.inFile);
        ASSERT_TRUE(store::WriteJsonFile(exported, named));
        Click("macro_btn_import");
        EXPECT_EQ(MacroList()->item(MacroList()->count() - 1)->text(), QString::fromLatin1(c.listed));
    }

    // A name longer than a list row can show is cut.
    Json::Value named = document;
    // A 500-character name is cut to 64 characters in the list.
    named["MacroName"] = std::string(500, 'x');
    ASSERT_TRUE(store::WriteJsonFile(exported, named));
    Click("macro_btn_import");
    EXPECT_EQ(MacroList()->item(MacroList()->count() - 1)->text(), QString(64, QLatin1Char('x')));
}

// A truncated or hostile file adds no macro and changes no file; the user
// is told which file and what is wrong with it.
TEST_F(MacroEditorTest, ImportRefusesABrokenFileAndSaysWhy) {
    Open();
    Click("macro_btn_name_add");
    ASSERT_TRUE(m_panel->InsertMouseClick(CapturedButton::Right));
    const fs::path folder = m_temp.path().toStdString();
    // A cut-off document, one with an unknown type and an out-of-range button, and one with a
    // negative delay; each must be refused with one detail naming the file.
    const std::pair<const char*, const char*> files[] = {
        {"cut.mac", R"({"Events":[{"Type":10,"Button":4,"Act)"},
        {"hostile.mac", R"({"Events":[{"Type":77,"Button":999,"Action":"down","Delay":"-5"}]})"},
        {"negative.mac", R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"-5"}]})"}};
    const std::string list = ReadBytes(m_folder / "macro.config");
    const std::string macro = ReadBytes(MacroFile(0));
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        std::ofstream(folder / name, std::ios::binary) << text;
        m_chosenFile = QString::fromStdString((folder / name).string());
        m_messages.clear();
        m_details.clear();
        Click("macro_btn_import");
        EXPECT_EQ(m_messages, std::vector<std::string>{"macro_import_refused_text"});
        ASSERT_EQ(m_details.size(), 1U);
        EXPECT_NE(m_details[0].find(name), std::string::npos) << m_details[0];
        EXPECT_EQ(MacroList()->count(), 1);
        EXPECT_EQ(m_names, QStringList{QStringLiteral("macro_1")});
        EXPECT_EQ(ReadBytes(m_folder / "macro.config"), list);
        EXPECT_EQ(ReadBytes(MacroFile(0)), macro);
        // The user folder must still hold only macro.config and macro 0's file.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 2) << "no new file";
    }
}

TEST_F(MacroEditorTest, ImportTellsWhenALongDelayIsHeldAtTheDevicesLimit) {
    Open();
    const fs::path file = fs::path(m_temp.path().toStdString()) / "long.mac";
    // A first delay of 70000 is imported held at 65535. The import succeeds but raises the changed
    // message, with a detail that names 65535.
    std::ofstream(file, std::ios::binary)
        << R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"70000"},{"Type":10,"Button":4,"Action":"up","Delay":"0"}]})";
    m_chosenFile = QString::fromStdString(file.string());
    Click("macro_btn_import");
    ASSERT_EQ(MacroList()->count(), 1);
    EXPECT_EQ(m_messages, std::vector<std::string>{"macro_import_changed_text"});
    ASSERT_EQ(m_details.size(), 1U);
    EXPECT_NE(m_details[0].find("65535"), std::string::npos) << m_details[0];
    auto* delay = EventList()->itemWidget(EventList()->item(0))->findChild<QLineEdit*>("macro_delay");
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->text(), QStringLiteral("65535"));
}

TEST_F(MacroEditorTest, ReplaceFromTheStepMenuKeepsTheDelay) {
    Open();
    Click("macro_btn_name_add");
    ASSERT_TRUE(m_panel->InsertMouseClick(CapturedButton::Left));
    m_panel->SelectEvent(0);
    // macro_action_edit on the selected step 0 starts a recording that replaces that step instead
    // of appending, so two steps remain. Step 0 becomes right Ctrl and keeps its delay of 50.
    ASSERT_TRUE(m_panel->RunActionCommand(QStringLiteral("macro_action_edit")));
    FeedKey(0x1d, true, 10, true); // right Ctrl
    Click("macro_btn_stopredio");
    const Json::Value events = MacroDocument(0)["Events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["Type"].asInt(), 9);
    EXPECT_EQ(events[0]["Button"].asInt(), 0x10);
    EXPECT_EQ(events[0]["Delay"].asString(), "50");
}

// Walks the menu depth first, recursing into submenus and skipping separators. It collects each
// action's data string, the command name that RunActionCommand takes.
void CollectCommands(const QMenu* menu, QStringList& commands) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            CollectCommands(action->menu(), commands);
        } else if (!action->isSeparator()) {
            commands.append(action->data().toString());
        }
    }
}

// Every entry of the step menu is a command the editor runs.
TEST_F(MacroEditorTest, StepMenuOffersEveryCommand) {
    Open();
    Click("macro_btn_name_add");
    ASSERT_TRUE(m_panel->InsertMouseClick(CapturedButton::Left));
    QStringList commands;
    // The zero-delay timer fires once the event loop runs with the menu open; it reads the active
    // popup and closes it, so ShowActionMenu can return.
    QTimer::singleShot(0, [&commands] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            CollectCommands(menu, commands);
            menu->close();
        }
    });
    m_panel->ShowActionMenu(QPoint(10, 10));
    ASSERT_EQ(commands.size(), 22) << commands.join(u' ').toStdString();
    int inserted = 0;
    // Commands starting with redio_, and macro_action_edit, start a recording, which is stopped
    // again. Every other command inserts steps at step 0, two for a _click command and one
    // otherwise.
    for (const QString& command : commands) {
        if (command.startsWith(QStringLiteral("redio_")) || command == QStringLiteral("macro_action_edit")) {
            m_panel->SelectEvent(0);
            EXPECT_TRUE(m_panel->RunActionCommand(command)) << command.toStdString();
            EXPECT_TRUE(m_panel->IsRecording());
            m_panel->StopRecording();
        } else {
            m_panel->SelectEvent(0);
            EXPECT_TRUE(m_panel->RunActionCommand(command)) << command.toStdString();
            inserted += command.endsWith(QStringLiteral("_click")) ? 2 : 1;
        }
    }
    // The inserts must total 20 steps, on top of the two from the first click.
    EXPECT_EQ(inserted, 5 * 4);
    EXPECT_EQ(MacroDocument(0)["Events"].size(), static_cast<Json::ArrayIndex>(2 + inserted));
    // An unknown command is refused.
    EXPECT_FALSE(m_panel->RunActionCommand(QStringLiteral("no_such_command")));
}

TEST_F(MacroEditorTest, RecordingNeedsASelectedMacroAndACapture) {
    Open();
    // With no macro selected, the start button is disabled.
    EXPECT_FALSE(Find("macro_btn_starredio")->isEnabled());
    Click("macro_btn_name_add");
    m_panel->SetInputCapture(nullptr);
    // Without an input capture, starting raises the unavailable message instead of recording.
    Click("macro_btn_starredio");
    EXPECT_FALSE(m_panel->IsRecording());
    EXPECT_EQ(m_messages, std::vector<std::string>{"macro_record_unavailable_text"});
}

} // namespace
} // namespace holta::editors::test
