/*
 * Checks how the lighting editor reshapes itself per device type and effect, and how its effect
 * list is built. The widget tests drive a shown editor through the shared fixture, either by
 * choosing rows of the effect combo, where the row index is the effect number, or by calling
 * SelectEffect, SetDeviceType and SetSeveralDevices directly. They then read visibility and
 * enabled state by object name. The list tests write a user light catalogue into the temporary
 * folder, attach a page of a given type and model, and read every combo row with its hidden flag.
 * EffectLayoutFor and BuildEffectEntries are also tested on their own, without widgets.
 */
#include "editors/lighting/LightEffectLayouts.h"
#include "editors/lighting/LightEffectList.h"
#include "store/JsonFileHelper.h"
#include "test_light_editor_fixture.h"

#include <QListView>
#include <QStackedWidget>
#include <set>

namespace holta::editors::testing {
namespace {

// ---- the per-effect layout ------------------------------------------------------

TEST_F(LightEditorTest, KeyboardVariantEffectSwapsSpeedForVariant) {
    // Setting selectItem before Attach makes effect 1 the one shown when the page is taken.
    m_page.light.selectItem = 1;
    Attach();
    EXPECT_TRUE(Shown("deng_speed_layout"));
    EXPECT_FALSE(Shown("light_combo_ZZCCmodeSelectLayout"));

    // Row 17 replaces the speed area by the variant combo and disables the colour area; going back
    // to row 2 undoes all three.
    Choose("light_combo_modeSelect", 17);
    EXPECT_FALSE(Shown("deng_speed_layout"));
    EXPECT_TRUE(Shown("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_FALSE(Enabled("light_color_layout"));

    Choose("light_combo_modeSelect", 2);
    EXPECT_TRUE(Shown("deng_speed_layout"));
    EXPECT_FALSE(Shown("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_TRUE(Enabled("light_color_layout"));
}

TEST_F(LightEditorTest, KeyboardMusicEffectShowsTheAudioTab) {
    m_page.light.selectItem = 1;
    Attach();
    // Row 29 switches to colour tab 1 and shows the audio mode combo; row 30 goes back to tab 0
    // and hides it.
    Choose("light_combo_modeSelect", 29);
    EXPECT_EQ(m_editor->ColourTab(), 1);
    EXPECT_TRUE(Shown("light_combo_AudiomodeSelectLayout"));
    Choose("light_combo_modeSelect", 30);
    EXPECT_EQ(m_editor->ColourTab(), 0);
    EXPECT_FALSE(Shown("light_combo_AudiomodeSelectLayout"));
}

TEST_F(LightEditorTest, KeyboardCustomEffectShowsTheGroupEditor) {
    // Effect 20 is the list's custom colours entry: it shows the group editor, hides speed and
    // keeps the colour area on while the multicolour box is off.
    m_page.light.selectItem = 20;
    Attach();
    EXPECT_TRUE(Shown("lightcustom_layout"));
    EXPECT_FALSE(Shown("deng_speed_layout"));
    EXPECT_TRUE(Enabled("deng_color_layout"));
    EXPECT_FALSE(Enabled("deng_7color_check"));
    Choose("light_combo_modeSelect", 5);
    EXPECT_FALSE(Shown("lightcustom_layout"));
}

struct DirectionCase {
    int effect;
    const char* left;
    const char* right;
};

TEST_F(LightEditorTest, DirectionTextsFollowTheEffect) {
    // Effects 3 and 24 share their texts, while 12 and 21 give the same two keys in opposite
    // order, so the pair is chosen per effect.
    const DirectionCase cases[] = {
        {1, "light_set_right_to_left_text", "light_set_left_to_right_text"},
        {3, "light_set_clockwise_text", "light_set_anticlockwise_text"},
        {24, "light_set_clockwise_text", "light_set_anticlockwise_text"},
        {12, "light_set_down_to_up_text", "light_set_up_to_down_text"},
        {21, "light_set_up_to_down_text", "light_set_down_to_up_text"},
        {18, "light_set_outside_to_inside_text", "light_set_inside_to_outside_text"},
        {2, "light_set_right_to_left_text", "light_set_left_to_right_text"},
    };
    Attach();
    for (const DirectionCase& c : cases) {
        // The texts are checked after every switch, so a label left over from the previous effect
        // would fail the next case.
        m_editor->SelectEffect(c.effect);
        // Without a text lookup the options show their keys.
        EXPECT_EQ(Find<QAbstractButton>("deng_FXL_check")->text(), QString::fromLatin1(c.left)) << c.effect;
        EXPECT_EQ(Find<QAbstractButton>("deng_FXR_check")->text(), QString::fromLatin1(c.right)) << c.effect;
    }
}

struct SameModeCase {
    int type;
    std::set<int> effects; // effects that show the button with several devices
};

// With one lighting device the same-effect button never shows; with several
// it shows exactly for these effects.
TEST_F(LightEditorTest, SameModeButtonPerTypeAndEffect) {
    // Every type is checked over effects 0 to 40, with and without several devices, 328 checks in
    // all. Effects outside a set, including numbers past the list, must hide the button.
    const SameModeCase cases[] = {
        {kKeyboardType, {4, 5, 6, 23, 28}},
        {kMouseType, {1, 2, 3, 4, 6, 9}},
        {kMousePadType, {1, 2, 3, 4, 8}},
        {kHeadsetType, {1, 2, 3, 4, 8}},
    };
    for (const SameModeCase& c : cases) {
        // No page is attached here; the type and the device count are set directly on the editor.
        m_editor->SetDeviceType(c.type);
        for (const bool several : {false, true}) {
            m_editor->SetSeveralDevices(several);
            for (int effect = 0; effect <= 40; ++effect) {
                m_editor->SelectEffect(effect);
                // With one device, expected is false for every effect; for example, keyboard
                // effect 4 must hide while several is false.
                const bool expected = several && c.effects.count(effect) != 0;
                EXPECT_EQ(Shown("deng_same_mode"), expected)
                    << "type " << c.type << " effect " << effect << " several " << several;
            }
        }
    }
}

TEST_F(LightEditorTest, ClearingSeveralDevicesHidesTheButtonAtOnce) {
    // Effect 4 is in the keyboard set, so the button shows once several devices is set; clearing
    // it must hide the button without reselecting the effect.
    m_page.light.selectItem = 4;
    Attach();
    m_editor->SetSeveralDevices(true);
    EXPECT_TRUE(Shown("deng_same_mode"));
    m_editor->SetSeveralDevices(false);
    EXPECT_FALSE(Shown("deng_same_mode"));
}

struct RowCase {
    int type;
    int effect;
    bool multi, colour, palette, brightness, speed, direction;
};

// Enabled areas of a few rows, on the widgets.
TEST_F(LightEditorTest, AreasFollowTheRows) {
    // After type and effect, the columns are the multicolour box, colour area, palette,
    // brightness, speed and direction. Keyboard effect 99 lies past the 31-row keyboard list and
    // gets every area off, like keyboard effect 28 and headset effect 6.
    const RowCase cases[] = {
        {kKeyboardType, 4, false, false, false, true, true, false},
        {kKeyboardType, 6, true, true, true, true, false, false},
        {kKeyboardType, 28, false, false, false, false, false, false},
        {kKeyboardType, 99, false, false, false, false, false, false},
        {kMouseType, 0, true, true, true, true, true, true},
        {kMouseType, 3, false, true, true, true, false, false},
        {kMousePadType, 2, true, true, true, true, true, false},
        {kHeadsetType, 6, false, false, false, false, false, false},
    };
    for (const RowCase& c : cases) {
        m_editor->SetDeviceType(c.type);
        m_editor->SelectEffect(c.effect);
        const auto where = ::testing::Message() << "type " << c.type << " effect " << c.effect;
        EXPECT_EQ(Enabled("deng_7color_check"), c.multi) << where;
        EXPECT_EQ(Enabled("deng_color_layout"), c.colour) << where;
        EXPECT_EQ(Enabled("colorpallet_layout"), c.palette) << where;
        EXPECT_EQ(Enabled("deng_light_layout"), c.brightness) << where;
        EXPECT_EQ(Enabled("deng_speed_layout"), c.speed) << where;
        EXPECT_EQ(Enabled("deng_fx_layout"), c.direction) << where;
        // The effect chooser stays enabled in every row, so an effect whose areas are all off can
        // still be left.
        EXPECT_TRUE(Enabled("lighteffect_layout")) << where;
    }
}

TEST(LightEffectLayouts, TypesWithoutATableHaveNoRow) {
    // Types 0 and 4 have no table and give no row, type 9 has one, and type 6 gives the same row
    // as type 2.
    EXPECT_FALSE(EffectLayoutFor(0, 1).has_value());
    EXPECT_FALSE(EffectLayoutFor(4, 1).has_value());
    EXPECT_TRUE(EffectLayoutFor(9, 17).has_value()); // keyboard through its receiver
    EXPECT_EQ(EffectLayoutFor(6, 3), EffectLayoutFor(2, 3));
    // Effect numbers far outside every table take the "other" row.
    EXPECT_EQ(EffectLayoutFor(1, 255), EffectLayoutFor(1, 0));
    EXPECT_EQ(EffectLayoutFor(1, -1), EffectLayoutFor(1, 19));
}

// ---- the effect list per model --------------------------------------------------

struct ComboEntry {
    QString text;
    bool visible;
};

std::vector<ComboEntry> ComboEntries(QComboBox* combo) {
    std::vector<ComboEntry> entries;
    // A combo whose view is not a QListView has no row-hidden state to read, so each of its rows
    // counts as visible.
    auto* view = qobject_cast<QListView*>(combo->view());
    for (int i = 0; i < combo->count(); ++i) {
        entries.push_back({combo->itemText(i), view == nullptr || !view->isRowHidden(i)});
    }
    return entries;
}

class LightEditorEffectList : public LightEditorTest {
public:
    // A light catalogue in the user folder of `kind` with custom effects for
    // the models 0 to 3.
    void WriteCatalogue(std::string_view kind, int model, const std::vector<std::string>& names) {
        // EnsureUserDeviceFolder must succeed before the file is written into
        // UserDeviceFolder(kind).
        const store::DataFolders folders = Folders();
        ASSERT_TRUE(folders.EnsureUserDeviceFolder(kind));
        Json::Value catalogue;
        // Indexing a null jsoncpp value by model turns it into an array long enough for that
        // index; lower indices stay null, so only the given model gets effects.
        Json::Value& list = catalogue["LightInfo"][static_cast<Json::ArrayIndex>(model)];
        list = Json::Value(Json::arrayValue);
        for (const std::string& name : names) {
            Json::Value effect;
            effect["LightName"] = name;
            effect["Guid"] = "effect-" + name;
            list.append(effect);
        }
        ASSERT_TRUE(store::WriteJsonFile(folders.UserDeviceFolder(kind) / "tilmo_light.config", catalogue));
    }

    std::vector<ComboEntry> EffectsOf(int type, int model) {
        // The page's type and model are set before Attach, because the editor reads them when it
        // takes the page.
        m_page.type = type;
        m_page.model = model;
        Attach();
        return ComboEntries(Find<QComboBox>("light_combo_modeSelect"));
    }
};

TEST_F(LightEditorEffectList, KeyboardListsItsThirtyOneEffects) {
    WriteCatalogue(store::kKeyboardFolder, store::kKeyboardModel, {"Mine"});
    const auto entries = EffectsOf(kKeyboardType, store::kKeyboardModel);
    ASSERT_EQ(entries.size(), 31u); // effect numbers 0 to 30; the catalogue's numbers are taken
    // Keyboard rows 1, 20 and 29 are named built-ins; the catalogue's "Mine" adds no row.
    EXPECT_EQ(entries[1].text, QStringLiteral("Column wave"));
    EXPECT_EQ(entries[20].text, QStringLiteral("Custom colours"));
    EXPECT_EQ(entries[29].text, QStringLiteral("Music"));
    // Rows 0, 19 and 30 exist but are hidden, while variant row 17 is offered.
    for (const int hidden : {0, 19, 30}) {
        EXPECT_FALSE(entries[static_cast<std::size_t>(hidden)].visible) << hidden;
    }
    EXPECT_TRUE(entries[17].visible);
    // For the keyboard both sliders run to 4; the out-of-range tests rely on this when they expect
    // clamped values of 4.
    EXPECT_EQ(Find<QSlider>("deng_light_slider")->maximum(), 4);
    EXPECT_EQ(Find<QSlider>("deng_speed_slider")->maximum(), 4);
}

TEST_F(LightEditorEffectList, MouseCustomEffectsFollowTheBuiltInOnes) {
    WriteCatalogue(store::kMouseFolder, store::kMouseModel, {"First", "Second", "Third"});
    const auto entries = EffectsOf(kMouseType, store::kMouseModel);
    // Ten built-in rows, 0 to 9, come first, then the three catalogue names at 10, 11 and 12.
    ASSERT_EQ(entries.size(), 13u);
    EXPECT_EQ(entries[0].text, QStringLiteral("Wave"));
    EXPECT_EQ(entries[9].text, QStringLiteral("Off"));
    EXPECT_EQ(entries[12].text, QStringLiteral("Third")); // custom effect 2 is effect 12
    EXPECT_TRUE(entries[12].visible);
}

TEST_F(LightEditorEffectList, PadCustomEffectsStartAtTen) {
    WriteCatalogue(store::kMousePadFolder, store::kMousePadModel, {"Pad glow"});
    const auto entries = EffectsOf(kMousePadType, store::kMousePadModel);
    // Row 9 is an empty hidden filler, and the one catalogue name sits at 10, where custom numbers
    // start.
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_FALSE(entries[5].visible); // "Layered" is not offered
    EXPECT_FALSE(entries[9].visible); // no effect has number 9
    EXPECT_EQ(entries[10].text, QStringLiteral("Pad glow"));
    EXPECT_TRUE(entries[10].visible);
}

TEST_F(LightEditorEffectList, HeadsetWithoutCatalogueListsItsNine) {
    // No catalogue is written, so the headset list holds only its nine built-ins, with Off last
    // and row 5 hidden.
    const auto entries = EffectsOf(kHeadsetType, store::kHeadsetModel);
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[8].text, QStringLiteral("Off"));
    EXPECT_FALSE(entries[5].visible);
}

TEST_F(LightEditorEffectList, UnknownModelListsNothing) {
    // Model 42 is unknown for the mouse, so the combo stays empty.
    const auto entries = EffectsOf(kMouseType, 42);
    EXPECT_TRUE(entries.empty());
    // Showing a record on an empty list selects nothing and sends nothing.
    EXPECT_EQ(m_editor->SelectedEffect(), -1);
    EXPECT_TRUE(m_page.applied.empty());
}

TEST(LightEffectList, BuildsNumbersFromBothLists) {
    store::LightNameLists lists;
    lists.effectNames = {"a", "b", "c"};
    lists.effectVisible = {1, 0}; // shorter than the names: the rest are hidden
    lists.customEffectNames = {"x", "y"};
    // Built-in names take numbers from 0 up, custom names take numbers from 10 up, and the gap
    // between them is filled with default entries. Here three names and two customs give 12
    // entries, with 3 to 9 empty.
    const std::vector<EffectEntry> entries = BuildEffectEntries(lists);
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0], (EffectEntry{"a", true}));
    EXPECT_EQ(entries[1], (EffectEntry{"b", false}));
    EXPECT_EQ(entries[2], (EffectEntry{"c", false}));
    EXPECT_EQ(entries[3], EffectEntry{});
    // Custom entries are visible even though effectVisible never mentions them.
    EXPECT_EQ(entries[10], (EffectEntry{"x", true}));
    EXPECT_EQ(entries[11], (EffectEntry{"y", true}));
}

} // namespace
} // namespace holta::editors::testing
