/*
 * Builds one combo entry per effect number: built-ins first, then custom effects, with hidden
 * blank entries filling any gap.
 */
#include "editors/lighting/LightEffectList.h"

#include <cstddef>

namespace holta::editors {

std::vector<EffectEntry> BuildEffectEntries(const store::LightNameLists& lists) {
    std::vector<EffectEntry> entries;
    entries.reserve(lists.effectNames.size() + lists.customEffectNames.size());
    for (std::size_t i = 0; i < lists.effectNames.size(); ++i) {
        // An effect beyond the end of the visibility list is hidden.
        const bool visible = i < lists.effectVisible.size() && lists.effectVisible[i] != 0;
        entries.push_back({lists.effectNames[i], visible});
    }
    const auto firstCustom = static_cast<std::size_t>(store::kFirstCustomEffect);
    for (std::size_t k = 0; k < lists.customEffectNames.size(); ++k) {
        const std::size_t number = firstCustom + k;
        if (number < entries.size()) {
            continue; // a built-in effect owns this number
        }
        // With nine built-ins, custom k = 0 gets number 10, so index 9 becomes a hidden
        // placeholder.
        entries.resize(number, EffectEntry{});
        entries.push_back({lists.customEffectNames[k], true});
    }
    return entries;
}

} // namespace holta::editors
