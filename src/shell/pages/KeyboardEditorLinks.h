/*
 * Declares the adapters through which the generic key, lighting and macro editors work on a
 * keyboard page: two classes overriding the editors' page interfaces and a factory for the macro
 * link. Both classes keep a reference to the page, so the page must outlive them. The key link
 * also owns a macro store, built once at construction from the page's user folder.
 */
#pragma once

#include "devices/keyboard/CQuillonKeyboardDevice.h"
#include "editors/keyassign/KeyEditorPage.h"
#include "editors/lighting/LightEditorPage.h"
#include "editors/macro/MacroPageLink.h"
#include "store/MacroStore.h"

namespace holta::shell {

// The key assignment editor's view of the keyboard page.
class KeyboardKeyEditorLink final : public editors::KeyEditorPage {
public:
    explicit KeyboardKeyEditorLink(devices::CQuillonKeyboardDevice& page);

    // Fixed for this class, so the key editor always treats this page as a keyboard.
    [[nodiscard]] editors::KeyEditorDeviceKind DeviceKind() const override {
        return editors::KeyEditorDeviceKind::Keyboard;
    }
    [[nodiscard]] std::optional<store::KeyMapEntry> KeyEntry(int position) const override;
    void StoreKeyEntry(const store::KeyMapEntry& entry) override;
    void SaveAndDownload(std::function<void(editors::KeySaveResult)> done) override;
    // Returns the store made at construction; later changes to the page's user folder are not
    // picked up here.
    [[nodiscard]] const store::CMacroStore& MacroStore() const override { return m_macros; }

private:
    devices::CQuillonKeyboardDevice& m_page;
    // Declared after m_page, but its initialiser reads the constructor argument, so member order
    // does not matter for it.
    store::CMacroStore m_macros;
};

// The lighting editor's view of the keyboard page.
class KeyboardLightEditorLink final : public editors::LightEditorPage {
public:
    explicit KeyboardLightEditorLink(devices::CQuillonKeyboardDevice& page) : m_page(page) {}

    // A fixed number that the lighting editor receives unchanged; the mouse pad link returns 3
    // instead.
    [[nodiscard]] int DeviceType() const override { return 1; }
    [[nodiscard]] int DeviceModel() const override;
    [[nodiscard]] store::LightInfoRecord LightInfo() const override { return m_page.LightInfo(); }
    void ApplyLightInfo(const store::LightInfoRecord& record, editors::LightChange change) override;
    // The group number goes to the page unchecked; the page decides what an unknown group gives.
    [[nodiscard]] std::vector<store::CustomColour> CustomColours(int group) override {
        return m_page.CustomColours(group);
    }
    void SetCustomColours(int group, const std::vector<store::CustomColour>& colours) override {
        m_page.ApplyCustomColours(group, colours);
    }
    // Worked out from the picture's selected buttons; see the source file for which names count.
    [[nodiscard]] std::vector<int> SelectedLights() const override;
    // The audio lighting getter and setter forward straight to the page, with no copy kept here.
    [[nodiscard]] store::AudioLightRecord AudioLight() const override { return m_page.AudioLight(); }
    void SetAudioLight(const store::AudioLightRecord& record) override { m_page.ApplyAudioLight(record); }

private:
    devices::CQuillonKeyboardDevice& m_page;
};

// The macro editor's link to the keyboard page: key lists of the open
// profile, and a key download whenever macros the keys use change.
[[nodiscard]] editors::MacroPageLink MakeKeyboardMacroLink(devices::CQuillonKeyboardDevice& page);

} // namespace holta::shell
