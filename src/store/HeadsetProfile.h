#pragma once

#include "store/BasicProfile.h"

#include <array>
#include <string>

namespace holta::store {

using EqBands = std::array<std::int32_t, 10>;

// The equaliser choice that means "the selected custom curve".
inline constexpr int kCustomEqPreset = 13;

// Headset profile: adds "SystemSetStages", the equaliser presets
// ("EQHzValueInfo") and the user's named custom curves.
class CHs6533Profiledata : public CBasicProfiledata {
public:
    HeadsetSystemRecord ReadHeadsetSystem();
    void WriteHeadsetSystem(const HeadsetSystemRecord& record);

    // Bands of preset `preset`. Presets 0 and above 13 mean preset 1; preset
    // 13 (custom) gives an empty list and leaves the entry alone. Missing
    // bands are added to the entry as 0.
    std::vector<std::int32_t> ReadEqBands(int preset);
    void WriteEqBands(int preset, const EqBands& bands); // preset 13 writes nothing
    std::vector<std::int32_t> ReadCustomEqBands(int index);
    void WriteCustomEqBands(int index, const EqBands& bands);

    [[nodiscard]] std::vector<std::string> ReadCustomEqNames();
    void WriteCustomEqNames(const std::vector<std::string>& names);

private:
    HeadsetSystemRecord m_system;
    std::vector<std::string> m_names;
};

} // namespace holta::store
