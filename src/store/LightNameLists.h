#pragma once

#include "store/DataFolders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace holta::store {

inline constexpr std::string_view kEffectNameFileName = "default_light.json";
inline constexpr std::string_view kLightCatalogueFileName = "tilmo_light.config";

// Model indexes of the shipped "default_light.json": its "DefaultLightName"
// and "AreaLightName" arrays hold one element per device page number.
inline constexpr int kKeyboardModel = 0;
inline constexpr int kMouseModel = 1;
inline constexpr int kMousePadModel = 2;
inline constexpr int kHeadsetModel = 3;

// Custom effects of the light catalogue are numbered from this effect index.
inline constexpr int kFirstCustomEffect = 10;

// The name lists a device page shows for one model. Each list is empty when
// its file or member is missing.
struct LightNameLists {
    std::vector<std::string> macroNames;        // "MacroInfo" names
    std::vector<std::string> effectNames;       // built-in effects, in effect-index order
    std::vector<std::uint8_t> effectVisible;    // 1 when the effect is offered
    std::vector<std::int32_t> effectCodes;      // the effect's code on the device
    std::vector<std::string> areaNames;         // lighting areas
    std::vector<std::string> customEffectNames; // light catalogue entries (effect 10 + k)
};

// Reads "macro.config" (keyboard, mouse) or "tilmo_macro.config" (mouse pad,
// headset) and "tilmo_light.config" from the kind's user device folder and
// "default_light.json" from the default data folder.
[[nodiscard]] LightNameLists LoadLightNameLists(const DataFolders& folders, std::string_view kindFolder,
                                                int model);

} // namespace holta::store
