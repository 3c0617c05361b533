#pragma once

#include <optional>

namespace holta::editors {

// Which pair of texts the direction options show.
enum class DirectionTexts { Default, Clockwise, DownToUp, UpToDown, OutsideToInside };

// How the lighting editor's areas look for one effect: which are enabled,
// whether the same-effect button may show, and the keyboard's extras.
struct EffectLayoutRow {
    bool multiColour = false; // deng_7color_check
    bool colour = false;      // deng_color_layout
    bool palette = false;     // colorpallet_layout
    bool brightness = false;  // deng_light_layout
    bool speed = false;       // deng_speed_layout
    bool direction = false;   // deng_fx_layout
    bool sameMode = false;    // deng_same_mode, while several devices are connected
    // Keyboard only.
    bool colourBlockOff = false; // light_color_layout disabled
    bool speedHidden = false;
    bool variantShown = false; // light_combo_ZZCCmodeSelectLayout
    bool customShown = false;  // lightcustom_layout
    bool audioShown = false;   // audio mode area shown and the colour tab on its audio page
    DirectionTexts directionTexts = DirectionTexts::Default;

    bool operator==(const EffectLayoutRow&) const = default;
};

// The row of `effect` for a device type (1 keyboard, 2 mouse, 3 mouse pad,
// 7 headset; the receiver kinds 9 and 6 count as 1 and 2). Any effect number
// is safe: those without a row of their own take the "other" row. Nothing for
// a type without a table.
[[nodiscard]] std::optional<EffectLayoutRow> EffectLayoutFor(int deviceType, int effect);

// The keyboard types have the wider reset and the keyboard-only areas.
[[nodiscard]] bool IsKeyboardType(int deviceType);

// Language keys of the two direction options (deng_FXL_check, deng_FXR_check).
struct DirectionTextKeys {
    const char* left;
    const char* right;
};
[[nodiscard]] DirectionTextKeys DirectionTextKeysFor(DirectionTexts texts);

} // namespace holta::editors
