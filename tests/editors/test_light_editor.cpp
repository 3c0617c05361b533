/*
 * Tests for the lighting editor on a keyboard page. A table of ControlCase entries drives a
 * parameterised test. Each case edits a start record, performs one user action and states which
 * fields should change and which LightChange kind should be reported. The test then checks that
 * exactly one record reached the page and that no audio record or custom colours were stored.
 * Further tests cover programmatic setters, how a record is shown, clamping, a cancelled colour
 * dialog, palette drags, a mouse page, painting custom groups, language texts and creation through
 * the control registry.
 */
#include "controls/ControlRegistry.h"
#include "editors/lighting/LightPaletteStrip.h"
#include "editors/lighting/RegisterLightingControls.h"
#include "test_light_editor_fixture.h"

#include <QSignalSpy>
#include <functional>
#include <string>

namespace holta::editors::testing {
namespace {

using Record = store::LightInfoRecord;

// Keyboard effect 1 enables every colour and parameter area.
Record StartRecord() {
    Record r;
    // Every field is set, and light and speed sit at 2 so that one slider step either way shows up
    // as 3 or 1 in the expected record.
    r.selectItem = 1;
    r.light = 2;
    r.speed = 2;
    r.fx = 1;
    r.multiColor = 1;
    r.red = 10;
    r.green = 20;
    r.blue = 30;
    r.zzccLedMode = 0;
    r.customGroup = 0;
    r.oldLedMode = 5;
    return r;
}

struct ControlCase {
    // The name is also the gtest parameter name, so it has to be unique and made only of letters,
    // digits and underscores.
    std::string name;
    std::function<void(Record&)> start;        // changes to the start record
    std::function<void(LightEditorTest&)> act; // what the user does
    std::function<void(Record&)> expect;       // the fields that change
    // The second half of the pair the page records, compared after the record itself.
    LightChange change;
};

// Lets gtest print a failing parameter as its case name.
std::ostream& operator<<(std::ostream& out, const ControlCase& c) {
    return out << c.name;
}

void NoStart(Record&) {}

// Each factory returns a lambda that captures only the widget name and its input, so the table can
// be built before any fixture exists.
std::function<void(LightEditorTest&)> ClickOn(const char* name) {
    return [name](LightEditorTest& t) { t.Click(name); };
}

std::function<void(LightEditorTest&)> TypeInto(const char* name, const char* text) {
    return [name, text](LightEditorTest& t) { t.Type(name, QString::fromLatin1(text)); };
}

std::function<void(LightEditorTest&)> ChooseIn(const char* name, int index) {
    return [name, index](LightEditorTest& t) { t.Choose(name, index); };
}

std::function<void(LightEditorTest&)> Key(const char* name, Qt::Key key) {
    return [name, key](LightEditorTest& t) {
        // If no widget has this name, no key is sent, and the test then fails on the applied
        // count.
        if (QWidget* w = t.Find(name)) {
            QTest::keyClick(w, key);
        }
    };
}

// The palette point used by the palette case and the colour it gives.
const QPoint kPalettePoint(120, 20);

QRgb PaletteColourAt(LightEditorTest& t, const char* name) {
    auto* palette = t.Find<LightPaletteStrip>(name);
    // Gives 0 if the strip is not found; the colour comes from the strip's own rendering at
    // kPalettePoint.
    return palette != nullptr ? palette->ColorAt(kPalettePoint) : 0;
}

void SetColour(Record& r, QRgb c) {
    // Only the red, green and blue bytes are kept, so any alpha in c is dropped.
    r.red = static_cast<std::uint8_t>(qRed(c));
    r.green = static_cast<std::uint8_t>(qGreen(c));
    r.blue = static_cast<std::uint8_t>(qBlue(c));
}

const ControlCase kCases[] = {
    {"effect_combo", NoStart, ChooseIn("light_combo_modeSelect", 5), [](Record& r) { r.selectItem = 5; },
     LightChange::EndSync},
    {"brightness_slider", NoStart, Key("deng_light_slider", Qt::Key_Right), [](Record& r) { r.light = 3; },
     LightChange::EndSync},
    {"speed_slider", NoStart, Key("deng_speed_slider", Qt::Key_Left), [](Record& r) { r.speed = 1; },
     LightChange::EndSync},
    {"direction_right", NoStart, ClickOn("deng_FXR_check"), [](Record& r) { r.fx = 0; },
     LightChange::EndSync},
    {"direction_left", [](Record& r) { r.fx = 0; }, ClickOn("deng_FXL_check"), [](Record& r) { r.fx = 1; },
     LightChange::EndSync},
    {"multi_colour_off", NoStart, ClickOn("deng_7color_check"), [](Record& r) { r.multiColor = 0; },
     LightChange::EndSync},
    {"multi_colour_on", [](Record& r) { r.multiColor = 0; }, ClickOn("deng_7color_check"),
     [](Record& r) { r.multiColor = 1; }, LightChange::EndSync},
    // A colour ends the colour cycle.
    {"green_edit_clamped", NoStart, TypeInto("deng_edit_G", "300"),
     [](Record& r) {
         // Typing 300 is clamped to 255, and since a colour was entered, multiColor also drops to
         // 0.
         r.green = 255;
         r.multiColor = 0;
     },
     LightChange::EndSync},
    {"red_edit_empty", NoStart, TypeInto("deng_edit_R", ""),
     [](Record& r) {
         // Leaving the edit empty counts as 0.
         r.red = 0;
         r.multiColor = 0;
     },
     LightChange::EndSync},
    {"blue_edit", [](Record& r) { r.multiColor = 0; }, TypeInto("deng_edit_B", "77"),
     [](Record& r) { r.blue = 77; }, LightChange::EndSync},
    {"palette", NoStart,
     [](LightEditorTest& t) {
         // The palette colour depends on how the strip renders, so the expected colour is added in
         // the test body.
         QTest::mouseClick(t.Find("deng_Color_Pallet"), Qt::LeftButton, {}, kPalettePoint);
     },
     [](Record&) {}, LightChange::EndSync}, // colour filled in by the test body
    {"preset_colour", NoStart, ClickOn("color_option_2"),
     [](Record& r) {
         // Unlike the other colour cases, a preset reports KeepSync.
         SetColour(r, 0xFFFFFF00u);
         r.multiColor = 0;
     },
     LightChange::KeepSync},
    {"swatch_dialog", NoStart, ClickOn("deng_colordp_btn"),
     [](Record& r) {
         // The expected colour matches the m_pickAnswer that the test body gives the colour
         // dialog.
         SetColour(r, qRgb(1, 2, 3));
         r.multiColor = 0;
     },
     LightChange::EndSync},
    {"variant", [](Record& r) { r.selectItem = 17; }, ChooseIn("light_combo_ZZCCmodeSelect", 2),
     [](Record& r) { r.zzccLedMode = 2; }, LightChange::KeepSync},
    {"custom_group", [](Record& r) { r.selectItem = 20; }, ChooseIn("light_combo_custommodeSelect", 3),
     [](Record& r) { r.customGroup = 3; }, LightChange::CustomGroup},
};

class LightEditorControls : public LightEditorTest, public ::testing::WithParamInterface<ControlCase> {};

// Each control hands the page one record with its own field changed, at once,
// and nothing else.
TEST_P(LightEditorControls, ChangesOneFieldAndHandsItToThePage) {
    // The record is built in this order: StartRecord, then the case's start changes, then a copy
    // taken before any user action. The expectation is that copy with only the case's fields
    // changed.
    const ControlCase& c = GetParam();
    m_page.type = kKeyboardType;
    m_page.light = StartRecord();
    c.start(m_page.light);
    const Record before = m_page.light;
    // Set before Attach so the swatch-dialog case gets a definite colour.
    m_pickAnswer = QColor(1, 2, 3);
    Attach();

    c.act(*this);

    Record expected = before;
    c.expect(expected);
    // The palette colour is read from the strip itself, and a palette colour ends the colour cycle
    // just as a typed one does.
    if (c.name == "palette") {
        SetColour(expected, PaletteColourAt(*this, "deng_Color_Pallet"));
        expected.multiColor = 0;
    }
    // Exactly one record: a control that reported twice, or not at all, fails here.
    ASSERT_EQ(m_page.applied.size(), 1u);
    EXPECT_EQ(m_page.applied[0].first, expected);
    EXPECT_EQ(m_page.applied[0].second, c.change);
    EXPECT_TRUE(m_page.audioStored.empty());
    EXPECT_TRUE(m_page.coloursStored.empty());
}

// The generator uses each case's name, so results are listed as
// Keyboard/LightEditorControls.ChangesOneFieldAndHandsItToThePage/effect_combo and so on.
INSTANTIATE_TEST_SUITE_P(Keyboard, LightEditorControls, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ControlCase>& caseInfo) {
                             return caseInfo.param.name;
                         });

TEST_F(LightEditorTest, ShowingThePageSendsNothing) {
    m_page.light = StartRecord();
    // SetPage and ShowPage stand in for Attach here. The programmatic setters after them must not
    // report to the page; only user actions do.
    m_editor->SetPage(&m_page);
    m_editor->ShowPage();
    m_editor->SelectEffect(7);
    m_editor->SetBrightness(1);
    m_editor->SetSpeed(0);
    m_editor->SetDirection(0);
    m_editor->SetMultiColour(false);
    m_editor->SelectVariant(3);
    m_editor->SelectCustomGroup(2);
    m_editor->SetSeveralDevices(true);
    EXPECT_TRUE(m_page.applied.empty());
    EXPECT_TRUE(m_page.audioStored.empty());
}

TEST_F(LightEditorTest, ShowsTheRecord) {
    m_page.light = StartRecord();
    m_page.light.selectItem = 5;
    m_page.light.zzccLedMode = 3;
    m_page.light.customGroup = 2;
    Attach();
    EXPECT_EQ(m_editor->SelectedEffect(), 5);
    EXPECT_EQ(m_editor->Brightness(), 2);
    EXPECT_EQ(m_editor->Speed(), 2);
    // fx 1 from StartRecord shows as the FXL button checked and FXR unchecked.
    EXPECT_TRUE(Find<QAbstractButton>("deng_FXL_check")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("deng_FXR_check")->isChecked());
    EXPECT_TRUE(m_editor->MultiColour());
    EXPECT_EQ(m_editor->ComponentText(0), QStringLiteral("10"));
    EXPECT_EQ(m_editor->ComponentText(1), QStringLiteral("20"));
    EXPECT_EQ(m_editor->ComponentText(2), QStringLiteral("30"));
    // Component 3 has no value shown.
    EXPECT_EQ(m_editor->ComponentText(3), QString());
    EXPECT_EQ(m_editor->PaletteColour(), qRgb(10, 20, 30));
    EXPECT_EQ(m_editor->SwatchColour(), qRgb(10, 20, 30));
    EXPECT_EQ(m_editor->Variant(), 3);
    EXPECT_EQ(m_editor->SelectedCustomGroup(), 2);
}

// Typing 300 shows 255, and the palette and swatch take the new colour.
TEST_F(LightEditorTest, ClampedComponentIsShownEverywhere) {
    m_page.light = StartRecord();
    Attach();
    // The clamped 255 shows in the edit, the palette and the swatch, and the colour cycle is
    // turned off.
    Type("deng_edit_G", QStringLiteral("300"));
    EXPECT_EQ(m_editor->ComponentText(1), QStringLiteral("255"));
    EXPECT_FALSE(m_editor->MultiColour());
    EXPECT_EQ(m_editor->PaletteColour(), qRgb(10, 255, 30));
    EXPECT_EQ(m_editor->SwatchColour(), qRgb(10, 255, 30));
    // Leaving the edit with nothing in it means 0.
    Type("deng_edit_R", QString());
    EXPECT_EQ(m_editor->ComponentText(0), QStringLiteral("0"));
    // The 0 also reaches the page's record.
    EXPECT_EQ(m_page.light.red, 0);
}

TEST_F(LightEditorTest, CancelledColourDialogChangesNothing) {
    m_page.light = StartRecord();
    // With no answer, the colour dialog acts as cancelled.
    m_pickAnswer.reset();
    Attach();
    Click("deng_colordp_btn");
    ASSERT_EQ(m_pickedFrom.size(), 1u);
    // The dialog opens from the record's current colour, 10, 20, 30.
    EXPECT_EQ(m_pickedFrom[0], QColor(10, 20, 30));
    EXPECT_TRUE(m_page.applied.empty());
}

TEST_F(LightEditorTest, SameModeButtonAsksTheWindow) {
    m_page.light = StartRecord();
    m_page.light.selectItem = 4;
    Attach();
    // The same-mode button is only meaningful with several devices, so that is switched on before
    // the click.
    m_editor->SetSeveralDevices(true);
    QSignalSpy spy(m_editor.get(), &CLightControlUI::SameModeRequested);
    Click("deng_same_mode");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(m_page.applied.empty());
}

// The palette sends one change for a whole drag, on release.
TEST_F(LightEditorTest, PaletteDragSendsOnce) {
    m_page.light = StartRecord();
    Attach();
    QWidget* palette = Find("deng_Color_Pallet");
    // Press at (10,10), move to (60,30), release at (90,40). Only the release reports, and it uses
    // the colour under the release point.
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(10, 10));
    // The move carries no button of its own, but its buttons state says the left button is held,
    // which is how a drag looks.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), palette->mapToGlobal(QPointF(60, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(palette, &move);
    EXPECT_TRUE(m_page.applied.empty());
    QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(90, 40));
    ASSERT_EQ(m_page.applied.size(), 1u);
    const QRgb expected = Find<LightPaletteStrip>("deng_Color_Pallet")->ColorAt(QPoint(90, 40));
    EXPECT_EQ(qRgb(m_page.light.red, m_page.light.green, m_page.light.blue), expected);
}

TEST_F(LightEditorTest, MousePageIgnoresKeyboardOnlyControls) {
    m_page.type = kMouseType;
    m_page.model = store::kMouseModel;
    m_page.light = StartRecord();
    m_page.light.selectItem = 0;
    Attach();
    // On the mouse page the custom, variant and audio layouts are hidden, and their combos, though
    // still chosen below, change nothing on the page.
    EXPECT_FALSE(Shown("lightcustom_layout"));
    EXPECT_FALSE(Shown("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_FALSE(Shown("light_combo_AudiomodeSelectLayout"));
    Choose("light_combo_ZZCCmodeSelect", 2);
    Choose("light_combo_custommodeSelect", 3);
    Choose("light_combo_audiomodeSelect", 2);
    m_editor->PaintSelectedKeys();
    EXPECT_TRUE(m_page.applied.empty());
    EXPECT_TRUE(m_page.audioStored.empty());
    EXPECT_TRUE(m_page.coloursStored.empty());
}

// ---- custom colour groups ----------------------------------------------------

TEST_F(LightEditorTest, PaintsSelectedKeysInTheRecordsGroup) {
    m_page.light = StartRecord();
    m_page.light.selectItem = 20;
    m_page.light.customGroup = 2;
    // Position 169 checks the top of the index range; lit has kLedCount entries.
    m_page.selected = {0, 5, 169};
    Attach();
    ASSERT_TRUE(Shown("lightcustom_layout"));
    EXPECT_TRUE(m_editor->PaintsLit());

    m_editor->PaintSelectedKeys();
    ASSERT_EQ(m_page.coloursStored.size(), 1u);
    // The group comes from the record's customGroup, 2.
    EXPECT_EQ(m_page.coloursStored[0].first, 2);
    const auto& lit = m_page.coloursStored[0].second;
    ASSERT_EQ(lit.size(), static_cast<std::size_t>(kLedCount));
    // Selected positions get the record's colour 10, 20, 30 with 255 as the fourth value; an
    // unselected position such as 6 stays default.
    EXPECT_EQ(lit[5], (store::CustomColour{10, 20, 30, 255}));
    EXPECT_EQ(lit[169], (store::CustomColour{10, 20, 30, 255}));
    EXPECT_EQ(lit[6], store::CustomColour{});

    Click("custom_off_color_btn");
    // The off-colour button switches the paint from lit to unlit.
    EXPECT_FALSE(m_editor->PaintsLit());
    m_page.selected = {5};
    m_editor->PaintSelectedKeys();
    ASSERT_EQ(m_page.coloursStored.size(), 2u);
    EXPECT_EQ(m_page.coloursStored[1].second[5], (store::CustomColour{0, 0, 0, 0}));
    // The second vector still has position 0 from the first paint, so painting touches only the
    // current selection and keeps the rest.
    EXPECT_EQ(m_page.coloursStored[1].second[0], (store::CustomColour{10, 20, 30, 255}));
    // The paint buttons change no record.
    EXPECT_TRUE(m_page.applied.empty());
}

TEST_F(LightEditorTest, PaintingNeedsTheCustomEffectAndASelection) {
    // Effect 1 with a selection stores nothing; effect 20, re-read through ShowPage, with an empty
    // selection stores nothing either.
    m_page.light = StartRecord(); // effect 1
    m_page.selected = {3};
    Attach();
    m_editor->PaintSelectedKeys();
    EXPECT_TRUE(m_page.coloursStored.empty());

    m_page.light.selectItem = 20;
    m_editor->ShowPage();
    m_page.selected.clear();
    m_editor->PaintSelectedKeys();
    EXPECT_TRUE(m_page.coloursStored.empty());
}

} // namespace
} // namespace holta::editors::testing

namespace holta::editors::testing {
namespace {

TEST_F(LightEditorTest, TextsComeFromTheLanguage) {
    LightEditorPrompts prompts;
    // The group text gets the 1-based group number, so item 0 shows "Gruppe 1" and item 4 shows
    // "Gruppe 5". Every other key is shown wrapped in angle brackets.
    prompts.text = [](const QString& key) {
        if (key == QStringLiteral("light_custom_group_text")) {
            return QStringLiteral("Gruppe %1");
        }
        return QStringLiteral("<") + key + QStringLiteral(">");
    };
    // The prompts are set before Attach, so the first texts already come from this lookup.
    m_editor->SetPrompts(prompts);
    m_page.light.selectItem = 3;
    Attach();
    auto* groups = Find<QComboBox>("light_combo_custommodeSelect");
    ASSERT_EQ(groups->count(), CLightControlUI::kCustomGroupCount);
    EXPECT_EQ(groups->itemText(0), QStringLiteral("Gruppe 1"));
    EXPECT_EQ(groups->itemText(4), QStringLiteral("Gruppe 5"));
    EXPECT_EQ(Find<QComboBox>("light_combo_audiomodeSelect")->itemText(6),
              QStringLiteral("<light_audio_mode_6_text>"));
    EXPECT_EQ(Find<QAbstractButton>("deng_FXL_check")->text(), QStringLiteral("<light_set_clockwise_text>"));
    // The window's language pass finds the key on the widget.
    EXPECT_EQ(Find("deng_FXL_check")->property("textKey").toString(),
              QStringLiteral("light_set_clockwise_text"));
    EXPECT_EQ(Find<QAbstractButton>("deng_same_mode")->text(), QStringLiteral("<light_same_mode_text>"));
    // Changing the texts keeps the selections and sends nothing.
    m_editor->SelectCustomGroup(3);
    // Refreshing the texts keeps the selected group at 3.
    m_editor->RefreshTexts();
    EXPECT_EQ(m_editor->SelectedCustomGroup(), 3);
    EXPECT_TRUE(m_page.applied.empty());
}

TEST(LightEditorRegistry, LayoutsCreateTheEditorByEitherName) {
    controls::ControlRegistry registry;
    RegisterLightingControls(registry);
    // Each of the three names creates a CLightControlUI. With no parent, the unique_ptr owns and
    // deletes each widget.
    for (const char* name : {"CLightControlUI", "LightControl", "lightcontrol"}) {
        std::unique_ptr<QWidget> widget(registry.Create(QString::fromLatin1(name), nullptr));
        EXPECT_NE(qobject_cast<CLightControlUI*>(widget.get()), nullptr) << name;
    }
}

TEST_F(LightEditorTest, EffectsFilledByThePageStayWithoutDataFolders) {
    // A separate editor, not the fixture's, filled only through FillEffects.
    CLightControlUI editor;
    editor.FillEffects({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {1, 0, 1}, 4, 3);
    m_page.light.selectItem = 2;
    m_page.light.speed = 4;
    editor.SetPage(&m_page);
    EXPECT_EQ(editor.SelectedEffect(), 2);
    // The page's speed of 4 is shown as 3.
    EXPECT_EQ(editor.Speed(), 3); // the page's maximum
    EXPECT_TRUE(m_page.applied.empty());
}

} // namespace
} // namespace holta::editors::testing
