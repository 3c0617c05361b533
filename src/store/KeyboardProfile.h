#pragma once

#include "store/BasicProfile.h"

namespace holta::store {

// Keyboard profile: adds "SystemStages" (keyboard form) and the custom colour
// groups of "CustomLightMode".
class CKeyboardProfiledata : public CBasicProfiledata {
public:
    KeyboardSystemRecord ReadKeyboardSystem();
    void WriteKeyboardSystem(const KeyboardSystemRecord& record);

    // The first `count` colours of custom group `group`. Missing colours (or a
    // missing group) are added to the entry as zeros and read as zeros. A
    // group beyond the keyboard's groups reads as zeros and adds nothing.
    std::vector<CustomColour> ReadCustomColours(int group, int count);
    void WriteCustomColours(int group, const std::vector<CustomColour>& colours);

    // Held to the keyboard's groups (0 to kCustomGroupCount - 1).
    int ReadCustomGroup();
    void WriteCustomGroup(int group);

private:
    KeyboardSystemRecord m_system;
    std::vector<CustomColour> m_colours;
    int m_customGroup = 0;
};

} // namespace holta::store
