/*
 * Implements the keyboard's key and lighting editor links and the factory for its macro link; each
 * forwards editor requests to the keyboard page it holds by reference. Key entries are read from
 * the page's key list by position and written back by the index stored inside the entry, so an
 * entry must come from KeyEntry before StoreKeyEntry can place it. Selected lights are recovered
 * from the object names of the picture's selected key buttons.
 */
#include "shell/pages/KeyboardEditorLinks.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "devices/keyboard/KeyboardPicture.h"
#include "store/LightNameLists.h"

#include <QRegularExpression>

namespace holta::shell {

KeyboardKeyEditorLink::KeyboardKeyEditorLink(devices::CQuillonKeyboardDevice& page)
    : m_page(page), m_macros(page.UserFolder()) {}

// A negative position, or one at or past the end of the page's key list, gives no entry.
std::optional<store::KeyMapEntry> KeyboardKeyEditorLink::KeyEntry(int position) const {
    const auto keys = m_page.KeyList();
    if (position < 0 || static_cast<std::size_t>(position) >= keys.size()) {
        return std::nullopt;
    }
    store::KeyMapEntry entry = keys[static_cast<std::size_t>(position)];
    // The position is stamped into both halves of the copy because StoreKeyEntry writes back by
    // current.keyIndex alone.
    entry.current.keyIndex = static_cast<std::uint16_t>(position);
    entry.defaults.keyIndex = static_cast<std::uint16_t>(position);
    return entry;
}

void KeyboardKeyEditorLink::StoreKeyEntry(const store::KeyMapEntry& entry) {
    m_page.SetKeyEntry(entry.current.keyIndex, entry);
}

// The callback is moved into the page's completion handler; an empty callback means the save still
// runs but nothing is reported back.
void KeyboardKeyEditorLink::SaveAndDownload(std::function<void(editors::KeySaveResult)> done) {
    m_page.SaveKeys([done = std::move(done)](int result, int surplus) {
        if (done) {
            // The third field is true only when the page's result equals devices::kNotRead; the
            // surplus count is passed through unchanged.
            done({result, surplus, result == devices::kNotRead});
        }
    });
}

int KeyboardLightEditorLink::DeviceModel() const { return store::kKeyboardModel; }

void KeyboardLightEditorLink::ApplyLightInfo(const store::LightInfoRecord& record, editors::LightChange change) {
    // A custom group change only selects the group named by the record; the page's light values
    // are not applied in that case.
    if (change == editors::LightChange::CustomGroup) {
        m_page.SelectCustomGroup(record);
        return;
    }
    m_page.ApplyLightInfo(record);
}

std::vector<int> KeyboardLightEditorLink::SelectedLights() const {
    std::vector<int> lights;
    // Compiled once and shared by all calls. "key_12" and "light_7" give 12 and 7; any other name,
    // such as "key_a", is skipped, and results keep the panel's order.
    static const QRegularExpression numbered(QStringLiteral("^(?:key|light)_(\\d+)$"));
    for (const controls::CDeviceKeyButtonUI* button : m_page.Picture()->Panel()->SelectedKeyButtons()) {
        const auto match = numbered.match(button->objectName());
        if (match.hasMatch()) {
            lights.push_back(match.captured(1).toInt());
        }
    }
    return lights;
}

editors::MacroPageLink MakeKeyboardMacroLink(devices::CQuillonKeyboardDevice& page) {
    editors::MacroPageLink link;
    // Each lambda captures the page by reference, so the page must outlive the returned link.
    link.currentKeys = [&page] { return page.KeyList(); };
    link.storeKeys = [&page](const std::vector<store::KeyMapEntry>& keys) { page.SetKeyList(keys); };
    link.keysChanged = [&page] { page.SaveKeys(); };
    link.profileEntryIndex = 0;
    return link;
}

} // namespace holta::shell
