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
    // missing group) are added to the entry as zeros and read as zeros.
    std::vector<CustomColour> ReadCustomColours(int group, int count);
    void WriteCustomColours(int group, const std::vector<CustomColour>& colours);

    int ReadCustomGroup();
    void WriteCustomGroup(int group);

private:
    KeyboardSystemRecord m_system;
    std::vector<CustomColour> m_colours;
    int m_customGroup = 0;
};

} // namespace holta::store
