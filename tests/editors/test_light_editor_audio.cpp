/*
 * Tests for the audio part of the lighting editor. Each AudioCase starts the page on effect 29,
 * which the test checks puts the editor on colour tab 1, and starts the audio record with a
 * selector that decides which colour an edit, palette or preset changes. The case performs one
 * user action. The test then expects exactly one stored audio record equal to the start record
 * with that case's changes, no light record, and the same record read back from the editor.
 * Further tests cover which colour is shown, mode 3 disabling the colour areas, and reading the
 * swatch into the record.
 */
#include "editors/lighting/LightPaletteStrip.h"
#include "test_light_editor_fixture.h"

#include <functional>
#include <string>

namespace holta::editors::testing {
namespace {

using Audio = store::AudioLightRecord;

Audio StartAudio(std::uint8_t selector) {
    // The background is 0, 0, 40 and the foreground 0, 255, 255, with the colour cycle on. Every
    // component differs from the presets and clamp values that the cases use.
    Audio a;
    a.audioMode = 0;
    a.bkRed = 0;
    a.bkGreen = 0;
    a.bkBlue = 40;
    a.fgRed = 0;
    a.fgGreen = 255;
    a.fgBlue = 255;
    a.sevenColor = 1;
    a.colorSelector = selector;
    return a;
}

struct AudioCase {
    std::string name;
    std::uint8_t selector;
    std::function<void(LightEditorTest&)> act;
    // The expectation also receives the test, so the palette case can read the strip's colour.
    std::function<void(Audio&, LightEditorTest&)> expect;
};

std::ostream& operator<<(std::ostream& out, const AudioCase& c) {
    return out << c.name;
}

const QPoint kPalettePoint(60, 30);

const AudioCase kCases[] = {
    {"mode", 1, [](LightEditorTest& t) { t.Choose("light_combo_audiomodeSelect", 2); },
     [](Audio& a, LightEditorTest&) { a.audioMode = 2; }},
    {"multi_colour", 1, [](LightEditorTest& t) { t.Click("deng_7audiocolor_check"); },
     [](Audio& a, LightEditorTest&) { a.sevenColor = 0; }},
    {"edit_background", 1, [](LightEditorTest& t) { t.Click("audio_BkColor_check"); },
     [](Audio& a, LightEditorTest&) { a.colorSelector = 0; }},
    {"edit_foreground", 0, [](LightEditorTest& t) { t.Click("audio_FgColor_check"); },
     [](Audio& a, LightEditorTest&) { a.colorSelector = 1; }},
    {"palette_foreground", 1,
     [](LightEditorTest& t) {
         QTest::mouseClick(t.Find("deng_audioColor_Pallet"), Qt::LeftButton, {}, kPalettePoint);
     },
     [](Audio& a, LightEditorTest& t) {
         // A foreground colour from the palette also ends the colour cycle.
         const QRgb c = t.Find<LightPaletteStrip>("deng_audioColor_Pallet")->ColorAt(kPalettePoint);
         a.fgRed = static_cast<std::uint8_t>(qRed(c));
         a.fgGreen = static_cast<std::uint8_t>(qGreen(c));
         a.fgBlue = static_cast<std::uint8_t>(qBlue(c));
         a.sevenColor = 0;
     }},
    {"preset_foreground", 1, [](LightEditorTest& t) { t.Click("audiocolor_option_0"); },
     [](Audio& a, LightEditorTest&) {
         a.fgRed = 255;
         a.fgGreen = 0;
         a.fgBlue = 0;
         a.sevenColor = 0;
     }},
    // The background keeps the colour cycle as it is.
    {"preset_background", 0, [](LightEditorTest& t) { t.Click("audiocolor_option_1"); },
     [](Audio& a, LightEditorTest&) {
         a.bkRed = 255;
         a.bkGreen = 128;
         a.bkBlue = 0;
     }},
    {"edit_foreground_blue", 1, [](LightEditorTest& t) { t.Type("deng_audioedit_R", QStringLiteral("300")); },
     [](Audio& a, LightEditorTest&) {
         // Typing 300 into the red edit is clamped to 255.
         a.fgRed = 255;
         a.sevenColor = 0;
     }},
    {"edit_background_green", 0, [](LightEditorTest& t) { t.Type("deng_audioedit_G", QString()); },
     [](Audio& a, LightEditorTest&) { a.bkGreen = 0; }},
    {"background_off", 1, [](LightEditorTest& t) { t.Click("Close_bkColor_btn"); },
     [](Audio& a, LightEditorTest&) { a.bkBlue = 0; }},
    {"swatch_dialog", 1, [](LightEditorTest& t) { t.Click("deng_audiocolordp_btn"); },
     [](Audio& a, LightEditorTest&) {
         // This is the colour that m_pickAnswer gives the dialog in the test body.
         a.fgRed = 9;
         a.fgGreen = 8;
         a.fgBlue = 7;
         a.sevenColor = 0;
     }},
};

class LightEditorAudioControls : public LightEditorTest, public ::testing::WithParamInterface<AudioCase> {};

// Each audio control stores one updated record in the page, sends no light
// record, and shows the stored record.
TEST_P(LightEditorAudioControls, StoresTheAudioRecord) {
    const AudioCase& c = GetParam();
    // The effect is set before Attach, so the editor opens on the audio colour tab.
    m_page.light.selectItem = 29;
    m_page.audio = StartAudio(c.selector);
    m_pickAnswer = QColor(9, 8, 7);
    Attach();
    ASSERT_EQ(m_editor->ColourTab(), 1);

    c.act(*this);

    // The expected record is built from a fresh StartAudio, so a change to the page's copy cannot
    // hide a wrong stored record.
    Audio expected = StartAudio(c.selector);
    c.expect(expected, *this);
    ASSERT_EQ(m_page.audioStored.size(), 1u);
    EXPECT_EQ(m_page.audioStored[0], expected);
    EXPECT_TRUE(m_page.applied.empty());
    // With false, reading returns the record as it now stands.
    EXPECT_EQ(m_editor->ReadAudioLight(false), expected);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, LightEditorAudioControls, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AudioCase>& caseInfo) {
                             return caseInfo.param.name;
                         });

TEST_F(LightEditorTest, AudioShowsTheEditedColour) {
    m_page.audio = StartAudio(1);
    Attach();
    EXPECT_TRUE(Find<QAbstractButton>("audio_FgColor_check")->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>("deng_7audiocolor_check")->isChecked());
    // Selector 1 shows the foreground: its green, 255, is in the edit and its colour is on the
    // palette.
    EXPECT_EQ(m_editor->AudioComponentText(1), QStringLiteral("255"));
    EXPECT_EQ(m_editor->AudioPaletteColour(), qRgb(0, 255, 255));

    Click("audio_BkColor_check");
    EXPECT_TRUE(Find<QAbstractButton>("audio_BkColor_check")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("audio_FgColor_check")->isChecked());
    // After switching to the background, its blue, 40, and its colour are shown instead.
    EXPECT_EQ(m_editor->AudioComponentText(2), QStringLiteral("40"));
    EXPECT_EQ(m_editor->AudioPaletteColour(), qRgb(0, 0, 40));
}

TEST_F(LightEditorTest, AudioModeThreeDisablesTheColours) {
    m_page.audio = StartAudio(1);
    Attach();
    EXPECT_TRUE(Enabled("light_audiocolor_layout"));
    // Mode 3 disables both colour areas, and mode 4 enables them again.
    Choose("light_combo_audiomodeSelect", 3);
    EXPECT_FALSE(Enabled("light_audiocolor_layout"));
    EXPECT_FALSE(Enabled("audiocolorpallet_layout"));
    Choose("light_combo_audiomodeSelect", 4);
    EXPECT_TRUE(Enabled("light_audiocolor_layout"));
    EXPECT_TRUE(Enabled("audiocolorpallet_layout"));
}

TEST_F(LightEditorTest, ReadAudioTakesTheSwatchIntoTheEditedColour) {
    m_page.audio = StartAudio(0);
    Attach();
    // With true, the swatch colour goes into the colour being edited. With selector 0 the swatch
    // already shows the background, so the result matches the start record, and reading stores
    // nothing.
    Audio read = m_editor->ReadAudioLight(true);
    EXPECT_EQ(read, StartAudio(0)); // the swatch shows the background already
    EXPECT_TRUE(m_page.audioStored.empty());
}

} // namespace
} // namespace holta::editors::testing
