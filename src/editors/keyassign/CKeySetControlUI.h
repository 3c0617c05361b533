#pragma once

#include "controls/NotifyingControl.h"
#include "editors/capture/InputCapture.h"
#include "editors/keyassign/KeyEditorPage.h"
#include "editors/keyassign/KeyEditorPrompts.h"
#include "editors/keyassign/KeyRecordCodec.h"
#include "editors/keyassign/KeySetControlParts.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace holta::editors {

// The key assignment editor of a keyboard or mouse page: shows one key's
// record in the controls of its function category and hands every change
// back to the page. It holds no profile, only the key's current and default
// record.
//
// The editor reacts to its own controls (the notifications the window's
// routing table names for them); Notify lets a router deliver the same
// notifications by type and control name. After each stored change it sends
// "keyassigned" (wParam: key index), after a successful download "keysaved".
class CKeySetControlUI final : public QWidget, public controls::NotifyingControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CKeySetControlUI)

public:
    using TextLookup = std::function<QString(const QString& key)>;

    explicit CKeySetControlUI(QWidget* parent = nullptr);
    ~CKeySetControlUI() override;

    // The page the editor serves (not owned; null unlinks). Takes the page's
    // device kind and macro names and hides the editor until a key is loaded.
    void LinkPage(KeyEditorPage* page);
    // Key capture for the key text edit (not owned; may be null).
    void SetInputCapture(InputCapture* capture);
    void SetPrompts(KeyEditorPrompts prompts) { m_prompts = std::move(prompts); }
    // Resolves language keys; without one the keys themselves show.
    void SetTextLookup(TextLookup lookup);
    // Re-reads every text from its language key (after a language switch).
    void ApplyTexts();

    // Keyboards do not offer the DPI switch and recoil-data categories.
    void SetDeviceKind(KeyEditorDeviceKind kind);
    [[nodiscard]] KeyEditorDeviceKind DeviceKind() const { return m_kind; }

    void ShowEditor(bool show);
    [[nodiscard]] bool IsEditorShown() const;

    // Loads the key at a layout position from the page; false when the page
    // has no such key.
    bool SelectKey(int position);
    // Keeps both records and shows the current one.
    void Load(const store::KeyMapEntry& entry);
    // Sets every control from `record` without notifying anything.
    void Display(const store::KeyAssignment& record);
    // Reads the controls into a new current record; returns it with the default.
    store::KeyMapEntry Build();
    void ShowDefault();
    void ShowCurrent();
    // Stores a record made by key capture as the current one, not shown.
    void SetCapturedKey(const store::KeyAssignment& record) { m_current = record; }
    // Builds the record and hands it to the page (the "apply" step).
    void Apply();
    // "key_butt_prosave": the page saves and downloads; messages on failure.
    void WriteToDevice();

    [[nodiscard]] const store::KeyAssignment& CurrentAssignment() const { return m_current; }
    [[nodiscard]] const store::KeyAssignment& DefaultAssignment() const { return m_default; }

    // Macro combo, kept in macro-list order by the macro editor.
    void FillMacroList(const std::vector<std::string>& names);
    void AddMacro(const std::string& name);
    void RemoveMacro(int position);
    void RenameMacro(int position, const std::string& name);
    // Refills the macro combo from the page's macro store.
    void ReloadMacroList();

    // Selects modifier option n alone (-1: none); -1 when none is selected.
    void SelectModifier(int n);
    [[nodiscard]] int SelectedModifier() const;
    void SetKeyText(std::string_view nameId);
    // The key text with the names of the modifiers `modifierBits` holds
    // beyond what the modifier option shows put in front ("Ctrl+Shift+K").
    void ShowHeldModifiers(std::uint8_t modifierBits);
    void EnableButtons(bool enable);
    [[nodiscard]] bool ButtonsEnabled() const;

    // User data of a function combo entry as a number, -1 when there is none.
    [[nodiscard]] int CategoryOfEntry(int position) const;
    // First function combo entry of a category, -1 when it is not offered.
    [[nodiscard]] int EntryOfCategory(int category) const;
    [[nodiscard]] int ShownCategory() const;

    // Handles one notification of a control of the editor by type
    // ("itemselect", "selectchanged", "setfocus", "killfocus", "click") and
    // control name; false when the editor has no handling for it.
    bool Notify(const QString& type, const QString& name);

    // Key capture runs while the key text edit has the focus; switching pages
    // stops it too.
    void StartCapture();
    void StopCapture();
    [[nodiscard]] bool IsCapturing() const { return m_capturing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSaved(const KeySaveResult& result);
    class CaptureSink final : public InputCaptureSink {
    public:
        explicit CaptureSink(CKeySetControlUI& editor) : m_editor(editor) {}
        void OnCapturedKey(const CapturedKey& key) override { m_editor.OnCapturedKey(key); }

    private:
        CKeySetControlUI& m_editor;
    };

    void WireControls();
    void FillFunctionCombo();
    [[nodiscard]] KeyEditorChoices ReadChoices() const;
    void ShowParsed(const KeyDisplay& shown);
    void OnFunctionChosen();
    void OnCapturedKey(const CapturedKey& key);
    [[nodiscard]] QString Text(const QString& key) const;
    [[nodiscard]] QString Text(std::string_view key) const;

    KeySetControls m_controls;
    KeyEditorPage* m_page = nullptr;
    InputCapture* m_capture = nullptr;
    CaptureSink m_sink{*this};
    KeyEditorPrompts m_prompts;
    TextLookup m_lookup;
    KeyEditorDeviceKind m_kind = KeyEditorDeviceKind::Keyboard;
    store::KeyAssignment m_current;
    store::KeyAssignment m_default;
    bool m_loaded = false;
    bool m_capturing = false;
    bool m_unsaved = false;           // applied to the page, not yet written to the device
    std::uint8_t m_heldModifiers = 0; // modifier bits down during key capture
};

} // namespace holta::editors
