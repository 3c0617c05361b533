/*
 * Renders pictures of the key editor without showing it on screen. A minimal keyboard page, with
 * one key and a macro store in a temporary folder, is linked to a hidden editor. For each picture,
 * a key code is loaded into the editor and the widget is grabbed into a PNG file.
 */
#include "editors/keyassign/KeyEditorScreenshot.h"

#include "store/MacroStore.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <array>

namespace holta::editors {

namespace {

// A keyboard page with one key and three macros, enough to show the editor.
class PicturePage final : public KeyEditorPage {
public:
    explicit PicturePage(const std::filesystem::path& folder) : m_macros(folder) {}

    KeyEditorDeviceKind DeviceKind() const override { return KeyEditorDeviceKind::Keyboard; }
    std::optional<store::KeyMapEntry> KeyEntry(int /*position*/) const override { return m_entry; }
    void StoreKeyEntry(const store::KeyMapEntry& entry) override { m_entry = entry; }
    // Reports success with no macro surplus at once, without touching any device.
    void SaveAndDownload(std::function<void(KeySaveResult)> done) override { done({1, 0}); }
    const store::CMacroStore& MacroStore() const override { return m_macros; }

private:
    store::CMacroStore m_macros;
    store::KeyMapEntry m_entry;
};

// The current code sits on the same key position as a default that is a keyboard code with no
// modifier bits and code2 4.
store::KeyMapEntry EntryOf(store::KeyCode current) {
    constexpr std::uint16_t kKeyPosition = 64; // the A key of the page layout
    const store::KeyAssignment defaults{kKeyPosition, {0x20, 0x00, 0x04}, 0};
    return {store::KeyAssignment{kKeyPosition, current, 0}, defaults};
}

} // namespace

// Events are processed after loading so the widgets have updated before grab renders them.
QImage GrabKeyEditor(CKeySetControlUI& editor, const store::KeyMapEntry& entry) {
    editor.Load(entry);
    editor.EnableButtons(true);
    QApplication::processEvents();
    return editor.grab().toImage();
}

bool RenderKeyEditorScreenshots(const QString& dir, const CKeySetControlUI::TextLookup& text) {
    const QTemporaryDir scratch; // the page's macro folder; nothing is written to it
    if (!scratch.isValid() || !QDir().mkpath(dir)) {
        return false;
    }
    PicturePage page(std::filesystem::path(scratch.path().toStdString()));
    CKeySetControlUI editor;
    // The editor is shown but kept off the screen, so grab renders a laid-out widget without
    // opening a visible window.
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.SetTextLookup(text);
    editor.LinkPage(&page);
    editor.FillMacroList({"macro_1", "macro_2", "macro_3"});
    editor.resize(640, 300);
    editor.show();

    struct Picture {
        const char* file;
        store::KeyCode code;
    };
    const std::array<Picture, 2> pictures{{
        {"key_editor_keyboard.png", {0x20, 0x01, 0x1D}}, // Ctrl + Z
        {"key_editor_macro.png", {0x71, 1, 5}},          // macro_2, five times
    }};
    bool written = true;
    for (const Picture& picture : pictures) {
        const QImage image = GrabKeyEditor(editor, EntryOf(picture.code));
        // The save runs before the result is combined with `written`, so the remaining pictures
        // are still written after one has failed.
        written = image.save(QDir(dir).filePath(QString::fromLatin1(picture.file))) && written;
    }
    return written;
}

} // namespace holta::editors
