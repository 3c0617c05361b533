/*
 * Test helpers for the key-assignment editor. FakeKeyPage is the page the editor links to: it
 * keeps key entries in a map, logs every stored entry, counts saves and owns a macro store in a
 * temporary folder. The free functions find named child widgets and drive them the way a user
 * would. KeyEditorFixture builds an editor that is shown, linked to a fake page, and given a text
 * lookup and prompts that record what they are asked.
 */
#pragma once

#include "editors/keyassign/CKeySetControlUI.h"
#include "editors/keyassign/KeyEditorPage.h"
#include "store/MacroStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace holta::editors::testing {

// A keyboard or mouse page with a few keys and macros; it records what the
// editor stores and answers save-and-download as told.
class FakeKeyPage final : public KeyEditorPage {
public:
    explicit FakeKeyPage(KeyEditorDeviceKind kind, int macroCount = 3)
        : m_kind(kind), m_macros(std::make_unique<store::CMacroStore>(Folder())) {
        // A failed NewMacro is reported, but construction goes on, so the page then holds fewer
        // than macroCount macros.
        for (int i = 0; i < macroCount; ++i) {
            EXPECT_TRUE(m_macros->NewMacro().has_value());
        }
    }

    KeyEditorDeviceKind DeviceKind() const override { return m_kind; }
    std::optional<store::KeyMapEntry> KeyEntry(int position) const override {
        // A position that was never set or stored gives std::nullopt, not a default entry.
        const auto it = keys.find(position);
        return it == keys.end() ? std::nullopt : std::optional<store::KeyMapEntry>(it->second);
    }
    void StoreKeyEntry(const store::KeyMapEntry& entry) override {
        // stored keeps every call in order, including repeats. keys is indexed by
        // current.keyIndex, so a later KeyEntry for that position returns the newest entry.
        stored.push_back(entry);
        keys[entry.current.keyIndex] = entry;
    }
    void SaveAndDownload(std::function<void(KeySaveResult)> done) override {
        // The callback runs before this returns, always with saveResult, so the editor's
        // completion handling happens inside its own call.
        ++saves;
        done(saveResult);
    }
    const store::CMacroStore& MacroStore() const override { return *m_macros; }

    void SetKey(std::uint16_t position, store::KeyCode current, store::KeyCode defaults) {
        // Both the current and the default half carry the same position. The third member is 0 in
        // each.
        keys[position] = {{position, current, 0}, {position, defaults, 0}};
    }
    [[nodiscard]] store::KeyCode LastStored() const {
        // With nothing stored, this returns the code with all three bytes 0xFF instead of reading
        // past an empty vector.
        return stored.empty() ? store::KeyCode{0xFF, 0xFF, 0xFF} : stored.back().current.code;
    }

    std::map<int, store::KeyMapEntry> keys;
    std::vector<store::KeyMapEntry> stored;
    // Every SaveAndDownload hands this value to its callback, so tests set it before they trigger
    // a save.
    KeySaveResult saveResult{1, 0};
    int saves = 0;

private:
    std::filesystem::path Folder() const { return std::filesystem::path(m_dir.path().toStdString()); }

    KeyEditorDeviceKind m_kind;
    QTemporaryDir m_dir;
    std::unique_ptr<store::CMacroStore> m_macros;
};

template <typename T> T* Control(QWidget& panel, const char* name) {
    // The widget name goes into the failure message, and EXPECT lets the test continue.
    T* control = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A user's choice in a combo box: the selection, then its notification.
inline void Choose(QWidget& panel, const char* comboName, int entry) {
    QComboBox* combo = Control<QComboBox>(panel, comboName);
    // In Qt, activated is emitted only for user interaction, so setting the index alone would not
    // look like a user's choice; the signal is emitted by hand after the selection.
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}

inline void Click(QWidget& panel, const char* buttonName) {
    QAbstractButton* button = Control<QAbstractButton>(panel, buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void Focus(QWidget& widget, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
    // sendEvent delivers the event synchronously, so the widget has handled it before this
    // returns.
    QApplication::sendEvent(&widget, &event);
}

// Typing into an edit and leaving it.
inline void Type(QWidget& panel, const char* editName, const QString& text) {
    QLineEdit* edit = Control<QLineEdit>(panel, editName);
    // setText by itself sends no focus events, so the change is framed by the focus-in and
    // focus-out a user would cause.
    Focus(*edit, true);
    edit->setText(text);
    Focus(*edit, false);
}

// The editor on a page, shown offscreen, language keys shown as "[key]".
struct KeyEditorFixture : ::testing::Test {
    // page is declared before editor, so it exists when LinkPage receives its address, and the
    // editor is destroyed first.
    explicit KeyEditorFixture(KeyEditorDeviceKind kind = KeyEditorDeviceKind::Mouse) : page(kind) {
        // For example, the key "save" is shown as "[save]".
        editor.SetTextLookup([](const QString& key) { return QStringLiteral("[%1]").arg(key); });
        // The first prompt records its key as it is. The second records "key:n", so key "x" with 3
        // becomes "x:3". Both lambdas capture this, which holds because the editor is a member of
        // the fixture.
        editor.SetPrompts({[this](const QString& key) { messages.push_back(key); },
                           [this](const QString& key, long long n) {
                               messages.push_back(QStringLiteral("%1:%2").arg(key).arg(n));
                           }});
        editor.LinkPage(&page);
        editor.resize(640, 300);
        editor.show();
    }

    void ChooseCategory(KeyCategory category) {
        const int entry = editor.EntryOfCategory(static_cast<int>(category));
        // A failed ASSERT returns only from this helper, and the calling test then goes on.
        ASSERT_GE(entry, 0);
        Choose(editor, "keyset_function_combo", entry);
    }

    FakeKeyPage page;
    CKeySetControlUI editor;
    std::vector<QString> messages;
};

} // namespace holta::editors::testing
