#pragma once

#include "devices/mousepad/CQuillonMousePadDevice.h"
#include "editors/lighting/LightEditorPage.h"
#include "store/LightNameLists.h"

namespace holta::shell {

// The lighting editor's view of the mouse pad page: light values only; the
// pad has no custom colour groups, key selection or audio lighting.
class MousePadLightEditorLink final : public editors::LightEditorPage {
public:
    explicit MousePadLightEditorLink(devices::CQuillonMousePadDevice& page) : m_page(page) {}

    [[nodiscard]] int DeviceType() const override { return 3; }
    [[nodiscard]] int DeviceModel() const override { return store::kMousePadModel; }
    [[nodiscard]] store::LightInfoRecord LightInfo() const override { return m_page.LightInfo(); }
    void ApplyLightInfo(const store::LightInfoRecord& record, editors::LightChange /*change*/) override {
        m_page.ApplyLightInfo(record);
    }
    [[nodiscard]] std::vector<store::CustomColour> CustomColours(int /*group*/) override { return {}; }
    void SetCustomColours(int /*group*/, const std::vector<store::CustomColour>& /*colours*/) override {}
    [[nodiscard]] std::vector<int> SelectedLights() const override { return {}; }
    [[nodiscard]] store::AudioLightRecord AudioLight() const override { return {}; }
    void SetAudioLight(const store::AudioLightRecord& /*record*/) override {}

private:
    devices::CQuillonMousePadDevice& m_page;
};

} // namespace holta::shell
