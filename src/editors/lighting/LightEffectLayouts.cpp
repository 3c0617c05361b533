/*
 * Maps a device type and effect number to the lighting editor areas that are enabled or shown.
 * Each device family has a table function built from Row calls. EffectLayoutFor picks the table by
 * type and folds the receiver types into the keyboard and mouse tables. In every table, an effect
 * without a branch gets the all-off row. DirectionTextKeysFor turns a row's direction style into
 * the language keys of the two direction options.
 */
#include "editors/lighting/LightEffectLayouts.h"

#include <initializer_list>

namespace holta::editors {

namespace {

constexpr int kKeyboard = 1;
constexpr int kMouse = 2;
constexpr int kMousePad = 3;
constexpr int kHeadset = 7;
constexpr int kKeyboardReceiver = 9;
constexpr int kMouseReceiver = 6;

// The enabled areas of a row: multi-colour, colour, palette, brightness,
// speed, direction, and whether the same-effect button belongs to it.
constexpr EffectLayoutRow Row(bool multi, bool colour, bool palette, bool brightness, bool speed,
                              bool direction, bool same) {
    // The keyboard-only fields keep their defaults here; callers set them on the returned copy.
    EffectLayoutRow row;
    row.multiColour = multi;
    row.colour = colour;
    row.palette = palette;
    row.brightness = brightness;
    row.speed = speed;
    row.direction = direction;
    row.sameMode = same;
    return row;
}

constexpr bool on = true;
constexpr bool off = false;

// Linear search over at most nine numbers; for example, OneOf(13, {7, 8, 9, 10, 13, ...}) returns
// true at the fifth element.
bool OneOf(int effect, std::initializer_list<int> effects) {
    for (const int e : effects) {
        if (e == effect) {
            return true;
        }
    }
    return false;
}

// Effects with no branch, such as 0, 19 or anything above 30, fall through to the all-off row at
// the end.
EffectLayoutRow KeyboardRow(int effect) {
    if (OneOf(effect, {1, 2})) {
        return Row(on, on, on, on, on, on, off);
    }
    if (OneOf(effect, {3, 24})) {
        EffectLayoutRow row = Row(on, on, on, on, on, on, off);
        row.directionTexts = DirectionTexts::Clockwise;
        return row;
    }
    if (effect == 4) {
        EffectLayoutRow row = Row(off, off, off, on, on, off, on);
        row.colourBlockOff = true;
        return row;
    }
    if (OneOf(effect, {5, 23})) {
        return Row(on, on, on, on, on, off, on);
    }
    if (effect == 6) {
        return Row(on, on, on, on, off, off, on);
    }
    if (OneOf(effect, {7, 8, 9, 10, 13, 14, 15, 22, 25})) {
        return Row(on, on, on, on, on, off, off);
    }
    if (OneOf(effect, {11, 26})) {
        EffectLayoutRow row = Row(off, off, off, on, on, off, off);
        row.colourBlockOff = true;
        return row;
    }
    if (effect == 12) {
        EffectLayoutRow row = Row(off, off, off, on, on, on, off);
        row.directionTexts = DirectionTexts::DownToUp;
        return row;
    }
    if (effect == 16) {
        return Row(on, on, on, on, off, off, off);
    }
    // Effect 17 enables the speed area but hides it and shows the variant selector instead.
    if (effect == 17) {
        EffectLayoutRow row = Row(off, off, off, on, on, off, off);
        row.speedHidden = true;
        row.variantShown = true;
        row.colourBlockOff = true;
        return row;
    }
    if (effect == 18) {
        EffectLayoutRow row = Row(off, off, off, on, off, on, off);
        row.colourBlockOff = true;
        row.directionTexts = DirectionTexts::OutsideToInside;
        return row;
    }
    // The custom colour group effect keeps colour and palette for painting keys, without
    // multi-colour, and shows the group controls.
    if (effect == 20) {
        EffectLayoutRow row = Row(off, on, on, on, off, off, off);
        row.speedHidden = true;
        row.customShown = true;
        return row;
    }
    if (effect == 21) {
        EffectLayoutRow row = Row(on, on, on, on, on, on, off);
        row.directionTexts = DirectionTexts::UpToDown;
        return row;
    }
    if (effect == 27) {
        return Row(off, off, off, on, on, off, off);
    }
    if (effect == 28) {
        return Row(off, off, off, off, off, off, on);
    }
    // Effect 29 has speed switched off and hidden, and it shows the audio mode area.
    if (effect == 29) {
        EffectLayoutRow row = Row(on, on, on, on, off, on, off);
        row.speedHidden = true;
        row.audioShown = true;
        return row;
    }
    if (effect == 30) {
        EffectLayoutRow row = Row(off, off, off, on, off, off, off);
        row.colourBlockOff = true;
        return row;
    }
    return Row(off, off, off, off, off, off, off);
}

// Mouse effects are numbered from 0; effect 3 enables colour without multi-colour, and 9 offers
// only the same-effect button.
EffectLayoutRow MouseRow(int effect) {
    if (OneOf(effect, {0, 5})) {
        return Row(on, on, on, on, on, on, off);
    }
    if (effect == 1) {
        return Row(off, off, off, on, on, off, on);
    }
    if (OneOf(effect, {2, 4, 6})) {
        return Row(on, on, on, on, on, off, on);
    }
    if (effect == 3) {
        return Row(off, on, on, on, off, off, on);
    }
    if (OneOf(effect, {7, 8})) {
        return Row(off, off, off, on, on, off, off);
    }
    if (effect == 9) {
        return Row(off, off, off, off, off, off, on);
    }
    return Row(off, off, off, off, off, off, off);
}

// Mouse pad and headset share one table.
EffectLayoutRow PadRow(int effect) {
    // Up to effect 4 this matches the mouse table. Effect 8 gets the row with only the same-effect
    // button, and 5, 6, 7 and 9 get the all-off row.
    if (effect == 0) {
        return Row(on, on, on, on, on, on, off);
    }
    if (effect == 1) {
        return Row(off, off, off, on, on, off, on);
    }
    if (OneOf(effect, {2, 4})) {
        return Row(on, on, on, on, on, off, on);
    }
    if (effect == 3) {
        return Row(off, on, on, on, off, off, on);
    }
    if (effect == 8) {
        return Row(off, off, off, off, off, off, on);
    }
    return Row(off, off, off, off, off, off, off);
}

} // namespace

bool IsKeyboardType(int deviceType) {
    return deviceType == kKeyboard || deviceType == kKeyboardReceiver;
}

// A type without a table returns nothing rather than an all-off row, which tells an unsupported
// device apart from an effect without controls.
std::optional<EffectLayoutRow> EffectLayoutFor(int deviceType, int effect) {
    switch (deviceType) {
    case kKeyboard:
    case kKeyboardReceiver:
        return KeyboardRow(effect);
    case kMouse:
    case kMouseReceiver:
        return MouseRow(effect);
    case kMousePad:
    case kHeadset:
        return PadRow(effect);
    default:
        return std::nullopt;
    }
}

// The key for the left option comes first in each pair; UpToDown is DownToUp with the two keys
// swapped.
DirectionTextKeys DirectionTextKeysFor(DirectionTexts texts) {
    switch (texts) {
    case DirectionTexts::Clockwise:
        return {"light_set_clockwise_text", "light_set_anticlockwise_text"};
    case DirectionTexts::DownToUp:
        return {"light_set_down_to_up_text", "light_set_up_to_down_text"};
    case DirectionTexts::UpToDown:
        return {"light_set_up_to_down_text", "light_set_down_to_up_text"};
    case DirectionTexts::OutsideToInside:
        return {"light_set_outside_to_inside_text", "light_set_inside_to_outside_text"};
    // Default, and any value outside the enum, fall through to the right-to-left and left-to-right
    // pair.
    case DirectionTexts::Default:
        break;
    }
    return {"light_set_right_to_left_text", "light_set_left_to_right_text"};
}

} // namespace holta::editors
