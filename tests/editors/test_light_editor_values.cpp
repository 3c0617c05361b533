/*
 * Tests what the lighting editor does with values it does not expect. Stored records outside every
 * range are shown clamped, while a change writes back only the field it touches. Painting keeps
 * group and key indices inside bounds, setters and getters take any number, and controls work with
 * no page attached. ParseColourComponent and NextColourSelector, the rules behind the colour edits
 * and the audio colour boxes, are tested on their own.
 */
#include "editors/lighting/LightValueRules.h"
#include "test_light_editor_fixture.h"

namespace holta::editors::testing {
namespace {

// A hand-edited profile: every value outside what the device knows.
store::LightInfoRecord OutOfRangeRecord() {
    store::LightInfoRecord r;
    r.selectItem = 250;
    r.light = 200;
    r.speed = 99;
    r.fx = 9;
    r.multiColor = 7;
    r.red = 1;
    r.green = 2;
    r.blue = 3;
    r.zzccLedMode = 77;
    r.customGroup = 40;
    r.oldLedMode = 255;
    return r;
}

TEST_F(LightEditorTest, OutOfRangeRecordIsShownClamped) {
    m_page.light = OutOfRangeRecord();
    m_page.audio.audioMode = 99;
    m_page.audio.colorSelector = 5;
    m_page.audio.sevenColor = 3;
    Attach();

    // Effect 250 matches no row and selects nothing. Brightness 200 and speed 99 show at the
    // slider top of 4, group 40 and audio mode 99 at the last index, and selector 5 as the
    // foreground box.
    EXPECT_EQ(m_editor->SelectedEffect(), -1);
    EXPECT_EQ(m_editor->Brightness(), 4);
    EXPECT_EQ(m_editor->Speed(), 4);
    EXPECT_TRUE(Find<QAbstractButton>("deng_FXL_check")->isChecked());
    EXPECT_TRUE(m_editor->MultiColour());
    EXPECT_EQ(m_editor->Variant(), 0);
    EXPECT_EQ(m_editor->SelectedCustomGroup(), CLightControlUI::kCustomGroupCount - 1);
    EXPECT_EQ(Find<QComboBox>("light_combo_audiomodeSelect")->currentIndex(),
              CLightControlUI::kAudioModeCount - 1);
    EXPECT_TRUE(Find<QAbstractButton>("audio_FgColor_check")->isChecked());
    // Showing it changed nothing in the page.
    EXPECT_TRUE(m_page.applied.empty());
    EXPECT_TRUE(m_page.audioStored.empty());
}

// A change patches its own field and leaves the others as the profile has
// them: clamping is for showing, not a rewrite of the user's file.
TEST_F(LightEditorTest, ChangeOnOutOfRangeRecordPatchesOnlyItsField) {
    m_page.light = OutOfRangeRecord();
    m_page.light.selectItem = 1; // an effect with brightness
    Attach();
    // Left arrow lowers the shown brightness, clamped to 4, by one step. The record sent therefore
    // has light 3, with every other field still as the profile had it.
    QTest::keyClick(Find("deng_light_slider"), Qt::Key_Left);
    ASSERT_EQ(m_page.applied.size(), 1u);
    store::LightInfoRecord expected = OutOfRangeRecord();
    expected.selectItem = 1;
    expected.light = 3;
    EXPECT_EQ(m_page.applied[0].first, expected);
}

TEST_F(LightEditorTest, PaintingWithOutOfRangeGroupAndLightsStaysInside) {
    m_page.light = OutOfRangeRecord();
    m_page.light.selectItem = 20;
    // Of these key indices only 3 lies in 0 to kLedCount - 1; the others must be skipped.
    m_page.selected = {-1, 3, kLedCount, 100000};
    Attach();
    m_editor->PaintSelectedKeys();
    ASSERT_EQ(m_page.coloursStored.size(), 1u);
    // Group 40 is written as the last group, and key 3 takes the record's red, green and blue of
    // 1, 2 and 3, with 255 as its fourth value.
    EXPECT_EQ(m_page.coloursStored[0].first, CLightControlUI::kCustomGroupCount - 1);
    ASSERT_EQ(m_page.coloursStored[0].second.size(), static_cast<std::size_t>(kLedCount));
    EXPECT_EQ(m_page.coloursStored[0].second[3], (store::CustomColour{1, 2, 3, 255}));
    // The fake page creates a group on every read, so its absence shows that group 40 was never
    // read.
    EXPECT_EQ(m_page.groups.count(40), 0u);
}

TEST_F(LightEditorTest, AccessorsAcceptAnyNumber) {
    Attach();
    // Numbers below zero and above the ranges give zero colours and empty texts, and the setters
    // change nothing and send nothing.
    for (const int n : {-5, -1, 8, 1000}) {
        EXPECT_EQ(m_editor->PresetColour(n), 0u) << n;
        EXPECT_EQ(m_editor->PresetAudioColour(n), 0u) << n;
        EXPECT_EQ(m_editor->ComponentText(n), QString()) << n;
        EXPECT_EQ(m_editor->AudioComponentText(n), QString()) << n;
        m_editor->SelectEffect(n);
        m_editor->SelectVariant(n);
        m_editor->SelectCustomGroup(n);
        m_editor->SetBrightness(n);
        m_editor->SetSpeed(n);
    }
    // An in-range index still returns a colour, so the zeros above come from the range check.
    EXPECT_EQ(m_editor->PresetColour(0), 0xFFFF0000u);
    EXPECT_TRUE(m_page.applied.empty());
}

TEST_F(LightEditorTest, NoPageNoChange) {
    // Controls work without a page and hand nothing anywhere.
    Choose("light_combo_modeSelect", 0);
    Type("deng_edit_R", QStringLiteral("999"));
    // The 999 typed into the red edit is shown back as 255.
    EXPECT_EQ(m_editor->ComponentText(0), QStringLiteral("255"));
    Click("color_option_1");
    Click("audiocolor_option_1");
    m_editor->PaintSelectedKeys();
    EXPECT_TRUE(m_page.applied.empty());
}

struct ComponentCase {
    const char* text;
    int value;
};

TEST(LightValueRules, ColourComponentText) {
    // Empty, non-numeric and negative text give 0; anything above 255, even past the integer
    // range, gives 255; surrounding spaces are ignored.
    const ComponentCase cases[] = {
        {"", 0},
        {"0", 0},
        {"7", 7},
        {"255", 255},
        {"256", 255},
        {"300", 255},
        {"999", 255},
        {" 12 ", 12},
        {"abc", 0},
        {"-5", 0},
        {"99999999999999999999999", 255},
    };
    for (const ComponentCase& c : cases) {
        EXPECT_EQ(ParseColourComponent(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

struct SelectorCase {
    std::uint8_t selector;
    bool background;
    bool foreground;
    std::uint8_t next;
};

TEST(LightValueRules, AudioColourSelector) {
    // The columns are selector, background box, foreground box and result. One ticked box picks
    // that box and none picks 1. Both ticked pick the box the selector did not name: selector 0
    // gives 1, and selector 1 gives 0.
    const SelectorCase cases[] = {
        {1, true, false, 0}, {1, true, true, 0}, {1, false, true, 1}, {1, false, false, 1},
        {0, true, false, 0}, {0, true, true, 1}, {0, false, true, 1}, {0, false, false, 1},
        {7, true, false, 0}, // any non-zero selector is the foreground
    };
    for (const SelectorCase& c : cases) {
        EXPECT_EQ(NextColourSelector(c.selector, c.background, c.foreground), c.next)
            << int{c.selector} << c.background << c.foreground;
    }
}

} // namespace
} // namespace holta::editors::testing
