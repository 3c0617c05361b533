/*
 * Provides a fake device page and a test fixture for the lighting editor tests. FakeLightPage
 * answers the editor's reads from public fields and logs every write it receives. LightEditorTest
 * builds a shown CLightControlUI over a fresh temporary user folder, with a colour prompt the test
 * controls. Tests set the page's records first, then call Attach, which hands the page to the
 * editor and empties the apply and audio logs, so later checks see only what their own actions
 * caused. The helpers find widgets by object name and drive them as a user would.
 */
#pragma once

#include "editors/lighting/CLightControlUI.h"
#include "editors/lighting/LightEditorPage.h"
#include "store/DataFolders.h"
#include "store/LightNameLists.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace holta::editors::testing {

// Device type numbers the tests pass to the editor, and the length the fake page gives every
// custom colour group.
inline constexpr int kKeyboardType = 1;
inline constexpr int kMouseType = 2;
inline constexpr int kMousePadType = 3;
inline constexpr int kHeadsetType = 7;
inline constexpr int kLedCount = 170;

// A device page as the editor sees it: it records every record it is handed.
class FakeLightPage final : public LightEditorPage {
public:
    int type = kKeyboardType;
    int model = 0;
    store::LightInfoRecord light;
    store::AudioLightRecord audio;
    std::vector<int> selected;
    std::map<int, std::vector<store::CustomColour>> groups;

    // Logs of every write the editor makes, in order; tests check these rather than the current
    // record fields.
    std::vector<std::pair<store::LightInfoRecord, LightChange>> applied;
    std::vector<store::AudioLightRecord> audioStored;
    std::vector<std::pair<int, std::vector<store::CustomColour>>> coloursStored;

    int DeviceType() const override { return type; }
    int DeviceModel() const override { return model; }
    store::LightInfoRecord LightInfo() const override { return light; }
    void ApplyLightInfo(const store::LightInfoRecord& record, LightChange change) override {
        light = record;
        applied.emplace_back(record, change);
    }
    // Reading a group creates it in the map if absent and pads or cuts it to kLedCount entries, so
    // the editor always gets kLedCount colours. A test can tell whether a group was ever read from
    // groups.count.
    std::vector<store::CustomColour> CustomColours(int group) override {
        auto& colours = groups[group];
        colours.resize(kLedCount);
        return colours;
    }
    void SetCustomColours(int group, const std::vector<store::CustomColour>& colours) override {
        groups[group] = colours;
        coloursStored.emplace_back(group, colours);
    }
    std::vector<int> SelectedLights() const override { return selected; }
    store::AudioLightRecord AudioLight() const override { return audio; }
    void SetAudioLight(const store::AudioLightRecord& record) override {
        audio = record;
        audioStored.push_back(record);
    }
};

// An editor over a fake page, with the shipped effect names and a fresh user
// data folder; shown, so that clicks land.
class LightEditorTest : public ::testing::Test {
public:
    // The temporary folder must exist before the editor is given folders under it. The editor is
    // shown and waited on until exposed, so QTest mouse clicks reach real on-screen widgets.
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_editor = std::make_unique<CLightControlUI>();
        m_editor->SetDataFolders(Folders());
        LightEditorPrompts prompts;
        // Each colour pick is logged with its starting colour and answered with m_pickAnswer,
        // which stays empty unless a test sets it.
        prompts.pickColour = [this](QColor initial) -> std::optional<QColor> {
            m_pickedFrom.push_back(initial);
            return m_pickAnswer;
        };
        m_editor->SetPrompts(prompts);
        m_editor->resize(900, 420);
        m_editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_editor.get()));
    }

    [[nodiscard]] store::DataFolders Folders() const {
        const std::filesystem::path root(m_temp.path().toStdString());
        // Shipped defaults come from the source tree, while user data and config go to separate
        // subfolders of this test's own temporary folder, so no test sees another's files.
        return {std::filesystem::path(HOLTA_SOURCE_DATA_DIR) / "DefaultData", root / "data", root / "config"};
    }

    // Attaches the page after setting its records.
    void Attach() {
        // Clearing the logs after SetPage drops whatever the editor sent while taking the page;
        // coloursStored is not cleared.
        m_editor->SetPage(&m_page);
        m_page.applied.clear();
        m_page.audioStored.clear();
    }

    template <typename W = QWidget> W* Find(const char* name) const {
        // A missing widget records a test failure naming it and returns null; Click, Type and
        // Choose then do nothing instead of dereferencing it.
        auto* widget = m_editor->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void Click(const char* name) const {
        if (auto* button = Find<QAbstractButton>(name)) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    void Type(const char* name, const QString& text) const {
        if (auto* edit = Find<QLineEdit>(name)) {
            // The text is typed key by key and ended with Return, so handlers tied to editing or
            // to Return run as they would for a user.
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    void Choose(const char* name, int index) const {
        if (auto* combo = Find<QComboBox>(name)) {
            // setCurrentIndex emits a change only when the index differs, so choosing the row
            // already current triggers nothing.
            combo->setCurrentIndex(index);
        }
    }

    // Whether a widget would show while the editor shows.
    [[nodiscard]] bool Shown(const char* name) const {
        QWidget* widget = Find(name);
        // isHidden looks only at the widget's own hide flag, unlike isVisible, so the answer does
        // not depend on whether its ancestors are on screen.
        return widget != nullptr && !widget->isHidden();
    }
    [[nodiscard]] bool Enabled(const char* name) const {
        QWidget* widget = Find(name);
        // isEnabled is false also when any ancestor is disabled, so disabling a whole area shows
        // up on each child inside it.
        return widget != nullptr && widget->isEnabled();
    }

    // m_page is declared before m_editor, so the editor, which holds a pointer to the page, is
    // destroyed first.
    QTemporaryDir m_temp;
    FakeLightPage m_page;
    std::unique_ptr<CLightControlUI> m_editor;
    std::optional<QColor> m_pickAnswer;
    std::vector<QColor> m_pickedFrom;
};

} // namespace holta::editors::testing
