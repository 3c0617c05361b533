/*
 * Gives each macro editor test a CMacroControlUI that works on a "keyboard" subfolder of a
 * temporary directory. Its prompt and page callbacks are replaced by lambdas that record into the
 * fixture's fields. SetUp wires the prompts, the page link, the manual capture and a clock that
 * reads m_now, then shows the panel; Open then hands it the folder. FeedKey and FeedButton move
 * m_now to the event's timestamp before feeding, so the clock and the event agree. MacroList_,
 * MacroFile and MacroDocument read back as JSON what the panel wrote to disk.
 */
#pragma once

#include "editors/macro/CMacroControlUI.h"
#include "store/JsonFileHelper.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace holta::editors::test {

namespace fs = std::filesystem;

// A macro editor over a fresh user device folder, shown offscreen, with a
// hand-driven capture and a clock the test sets. Prompts and page calls are
// recorded; questions are answered with m_answers (then "yes").
class MacroEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here stops the test body from running, so no test touches a folder that
        // does not exist.
        ASSERT_TRUE(m_temp.isValid());
        m_folder = fs::path(m_temp.path().toStdString()) / "keyboard";
        fs::create_directories(m_folder);
        m_panel = std::make_unique<CMacroControlUI>();
        m_panel->SetPrompts(Prompts());
        m_panel->SetPageLink(PageLink());
        m_panel->SetInputCapture(&m_capture);
        // The lambda reads m_now on each call, so later changes made by FeedKey or FeedButton are
        // seen without setting the clock again.
        m_panel->SetClock([this] { return m_now; });
        m_panel->resize(980, 520);
        m_panel->show();
        // Waits until the window is really mapped, so later mouse clicks reach the widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    // Tests call this after SetUp, so any files they place in m_folder first already exist when
    // SetFolder receives the path.
    void Open() { m_panel->SetFolder(m_folder); }

    MacroPrompts Prompts() {
        MacroPrompts prompts;
        // Every question key is logged in order. Answers are taken from the front of m_answers,
        // and once it is empty the answer is true. Example: with m_answers {false}, the first
        // question gets false and every later one gets true.
        prompts.confirm = [this](const QString& key) {
            m_questions.push_back(key.toStdString());
            if (m_answers.empty()) {
                return true;
            }
            const bool answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        };
        prompts.inform = [this](const QString& key) { m_messages.push_back(key.toStdString()); };
        // Both inform variants push the key into m_messages, but only this one adds to m_details,
        // so the two vectors line up only when every message carries a detail.
        prompts.informDetail = [this](const QString& key, const QString& detail) {
            m_messages.push_back(key.toStdString());
            m_details.push_back(detail.toStdString());
        };
        // Both choosers return the same m_chosenFile, and it stays empty until a test sets it.
        prompts.chooseImportFile = [this]() -> std::optional<QString> { return m_chosenFile; };
        prompts.chooseExportFile = [this](const QString&) -> std::optional<QString> { return m_chosenFile; };
        return prompts;
    }

    MacroPageLink PageLink() {
        MacroPageLink link;
        // currentKeys and storeKeys share m_pageKeys, so whatever the panel stores is what it
        // reads back next.
        link.currentKeys = [this] { return m_pageKeys; };
        link.storeKeys = [this](const std::vector<store::KeyMapEntry>& keys) { m_pageKeys = keys; };
        link.keysChanged = [this] { ++m_keysChanged; };
        link.macroNamesChanged = [this](const QStringList& names) { m_names = names; };
        link.recordingChanged = [this](bool recording) { m_recordingCalls.push_back(recording); };
        return link;
    }

    // Looks the widget up by object name anywhere under the panel; it yields nullptr when the name
    // is missing or the type does not match.
    template <typename T = QAbstractButton> T* Find(const char* name) const {
        return m_panel->findChild<T*>(QString::fromLatin1(name));
    }
    // The asserts leave only this helper, not the calling test, but the fatal failure they record
    // still fails the test.
    void Click(const char* name) const {
        auto* button = Find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QListWidget* MacroList() const { return Find<QListWidget>("macro_name_list"); }
    QListWidget* EventList() const { return Find<QListWidget>("macro_action_list"); }

    void FeedKey(std::uint8_t scan, bool down, std::int64_t at, bool extended = false) {
        m_now = at;
        m_capture.FeedKey(CapturedKey{platform::ScanKey{scan, extended}, down, false, at});
    }
    void FeedButton(CapturedButton button, bool down, std::int64_t at, std::optional<QPoint> where = {}) {
        m_now = at;
        // A missing position is passed as false with a default QPoint.
        m_capture.FeedMouseButton(
            CapturedMouseButton{button, down, where.has_value(), where.value_or(QPoint()), at});
    }

    // The trailing underscore keeps this on-disk reader apart from the MacroList widget getter.
    Json::Value MacroList_() const { return store::ReadJsonFile(m_folder / "macro.config"); }
    // The index-th MacroInfo entry's Guid plus ".mac" names the file. For example, Guid "g1" gives
    // m_folder/g1.mac.
    fs::path MacroFile(int index) const {
        return m_folder / (MacroList_()["MacroInfo"][index]["Guid"].asString() + ".mac");
    }
    Json::Value MacroDocument(int index) const { return store::ReadJsonFile(MacroFile(index)); }

    QTemporaryDir m_temp;
    fs::path m_folder;
    std::unique_ptr<CMacroControlUI> m_panel;
    ManualInputCapture m_capture;
    std::int64_t m_now = 0;
    // Answers for the confirm prompt, consumed front first.
    std::vector<bool> m_answers;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_details; // the plain-text detail under a message
    std::optional<QString> m_chosenFile;
    std::vector<store::KeyMapEntry> m_pageKeys;
    // Incremented once per keysChanged call.
    int m_keysChanged = 0;
    QStringList m_names;
    // Each recording flag in the order the panel reported it.
    std::vector<bool> m_recordingCalls;
};

} // namespace holta::editors::test
