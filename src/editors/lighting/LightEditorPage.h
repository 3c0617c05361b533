#pragma once

#include "store/ProfileRecords.h"

#include <vector>

namespace holta::editors {

// How the page takes over a changed light record (CLightControlUI decides
// per control).
enum class LightChange {
    // Most changes: end the page's synchronised-lighting participation, then
    // store the record in the page and its profile, save the profile, refresh
    // the page from it and send the settings to the device.
    EndSync,
    // The same, but the page keeps taking part in synchronised lighting
    // (preset colours, the keyboard effect variant).
    KeepSync,
    // Keyboard custom colour group chosen (record.customGroup): switch the
    // profile's custom group and save it, store the record, save and send the
    // settings without refreshing the page, then reload the group's key
    // colours from the profile and redraw them. Participation stays.
    CustomGroup,
};

// What the lighting editor needs from the device page it edits. Every call
// comes from the user-interface thread; the page takes its own locks. The
// editor reads the page's records afresh for every change and hands back a
// copy with one field patched; it keeps none of them.
class LightEditorPage {
public:
    virtual ~LightEditorPage() = default;

    // 1 keyboard, 2 mouse, 3 mouse pad, 7 headset.
    [[nodiscard]] virtual int DeviceType() const = 0;
    // The device's row in the effect name file and the light catalogue.
    [[nodiscard]] virtual int DeviceModel() const = 0;

    [[nodiscard]] virtual store::LightInfoRecord LightInfo() const = 0;
    virtual void ApplyLightInfo(const store::LightInfoRecord& record, LightChange change) = 0;

    // Keyboard only (other pages return empty lists and ignore the setter).
    // One colour per LED of custom colour group `group`, as the profile holds it.
    [[nodiscard]] virtual std::vector<store::CustomColour> CustomColours(int group) = 0;
    // Stores the group's colours in the profile and saves it; when the group is
    // the one in use the page redraws its keys and sends the key colours.
    virtual void SetCustomColours(int group, const std::vector<store::CustomColour>& colours) = 0;
    // LED indexes of the keys selected on the page's picture, for painting.
    [[nodiscard]] virtual std::vector<int> SelectedLights() const = 0;

    // Keyboard only: the audio-reactive lighting record. The setter stores it
    // in the page and the profile, saves and refreshes the page (nothing is
    // sent: the audio-reactive effect reads it).
    [[nodiscard]] virtual store::AudioLightRecord AudioLight() const = 0;
    virtual void SetAudioLight(const store::AudioLightRecord& record) = 0;
};

} // namespace holta::editors
