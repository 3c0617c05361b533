#pragma once

#include "store/LightNameLists.h"

#include <string>
#include <vector>

namespace holta::editors {

// One entry of the effect combo box; its position is the effect number.
struct EffectEntry {
    std::string name;
    bool visible = false;

    bool operator==(const EffectEntry&) const = default;
};

// The effect list of a device model: the built-in effects at their own
// numbers, then the light catalogue's custom effects at 10 + k. Numbers
// between the two are hidden placeholders (the mouse pad and headset have
// nine built-in effects, so 9 is one); a custom effect whose number a
// built-in effect already uses is left out (the keyboard numbers its
// built-in effects up to 30).
[[nodiscard]] std::vector<EffectEntry> BuildEffectEntries(const store::LightNameLists& lists);

} // namespace holta::editors
