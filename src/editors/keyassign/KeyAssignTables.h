#pragma once

#include "store/ProfileRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace holta::editors {

// What a key can be made to do; the number is the user data of the entry in
// the function combo and the index of the category's tab.
enum class KeyCategory : int {
    Default = 0,
    MouseButton = 1,
    Swing = 2, // sideways scrolling
    Wheel = 3,
    Dpi = 4,
    Fire = 5,
    Keyboard = 6,
    Media = 7,
    System = 8,
    Macro = 9,
    Recoil = 10,
    Combination = 11,
};
inline constexpr int kCategoryCount = 12;

// Key-assignment code types the editor builds or recognises.
namespace keytype {
inline constexpr std::uint8_t kMouseButton = 0x10;
inline constexpr std::uint8_t kSwing = 0x11;
inline constexpr std::uint8_t kWheel = 0x12;
inline constexpr std::uint8_t kDpi = 0x13;
inline constexpr std::uint8_t kFire = 0x14;
inline constexpr std::uint8_t kKeyboard = 0x20;
inline constexpr std::uint8_t kMedia = 0x30;
inline constexpr std::uint8_t kSystem = 0x40;
inline constexpr std::uint8_t kMacro = 0x70;        // code2: repeat mode 0-3
inline constexpr std::uint8_t kMacroCounted = 0x71; // code2: repeat count
inline constexpr std::uint8_t kRecoil = 0x72;
inline constexpr std::uint8_t kCombination = 0xB0; // shown, never built
} // namespace keytype

// One entry of a category's combo box: the code it stands for and the
// language key of its label. The row number is the combo entry.
struct ChoiceRow {
    store::KeyCode code;
    std::string_view nameId;
};

inline constexpr std::array<ChoiceRow, 5> kMouseButtonRows{{
    {{0x10, 0x01, 0}, "mouse_key_left"},
    {{0x10, 0x04, 0}, "mouse_key_middle"},
    {{0x10, 0x02, 0}, "mouse_key_right"},
    {{0x10, 0x10, 0}, "mouse_key_forward"},
    {{0x10, 0x08, 0}, "mouse_key_back"},
}};

inline constexpr std::array<ChoiceRow, 3> kDpiRows{{
    {{0x13, 1, 0}, "mouse_key_DPI_add"},
    {{0x13, 2, 0}, "mouse_key_DPI_sub"},
    {{0x13, 3, 0}, "mouse_key_DPI_loop"},
}};

// Consumer usages, low byte first; the labels are the key names of the key
// code table rows with the same codes.
inline constexpr std::array<ChoiceRow, 18> kMediaRows{{
    {{0x30, 0x83, 0x01}, "keyboard_key_Launch Media Select"},
    {{0x30, 0xCD, 0x00}, "keyboard_key_Media Play Pause"},
    {{0x30, 0xB7, 0x00}, "keyboard_key_Media Stop"},
    {{0x30, 0xB6, 0x00}, "keyboard_key_Media Prev Track"},
    {{0x30, 0xB5, 0x00}, "keyboard_key_Media Next Track"},
    {{0x30, 0xEA, 0x00}, "keyboard_key_Volume Down"},
    {{0x30, 0xE9, 0x00}, "keyboard_key_Volume Up"},
    {{0x30, 0xE2, 0x00}, "keyboard_key_Volume Mute"},
    {{0x30, 0x23, 0x02}, "keyboard_key_Browaer Home"},
    {{0x30, 0x27, 0x02}, "keyboard_key_Browser Refresh"},
    {{0x30, 0x26, 0x02}, "wed_stop"},
    {{0x30, 0x24, 0x02}, "keyboard_key_Browser Back"},
    {{0x30, 0x25, 0x02}, "keyboard_key_Browser ForWard"},
    {{0x30, 0x2A, 0x02}, "keyboard_key_Browser Favorites"},
    {{0x30, 0x21, 0x02}, "keyboard_key_Browser Search"},
    {{0x30, 0x94, 0x01}, "keyboard_key_Computer"},
    {{0x30, 0x92, 0x01}, "keyboard_key_Launch App2"},
    {{0x30, 0x8A, 0x01}, "keyboard_key_Launch Mail"},
}};

inline constexpr std::array<ChoiceRow, 3> kSystemRows{{
    {{0x40, 0x01, 0}, "keyboard_key_Power"},
    {{0x40, 0x02, 0}, "keyboard_key_Sleep"},
    {{0x40, 0x04, 0}, "keyboard_key_Wakeup"},
}};

// Left Ctrl with one key each.
inline constexpr std::array<ChoiceRow, 11> kCombinationRows{{
    {{0x20, 0x01, 0x12}, "keyset_combo_ctrl_o"},
    {{0x20, 0x01, 0x11}, "keyset_combo_ctrl_n"},
    {{0x20, 0x01, 0x1D}, "keyset_combo_ctrl_z"},
    {{0x20, 0x01, 0x16}, "keyset_combo_ctrl_s"},
    {{0x20, 0x01, 0x06}, "keyset_combo_ctrl_c"},
    {{0x20, 0x01, 0x1B}, "keyset_combo_ctrl_x"},
    {{0x20, 0x01, 0x19}, "keyset_combo_ctrl_v"},
    {{0x20, 0x01, 0x09}, "keyset_combo_ctrl_f"},
    {{0x20, 0x01, 0x04}, "keyset_combo_ctrl_a"},
    {{0x20, 0x01, 0x2D}, "keyset_combo_ctrl_minus"},
    {{0x20, 0x01, 0x2E}, "keyset_combo_ctrl_equals"},
}};

// Modifier options of the keyboard category: 0 none, then Ctrl, Shift, Alt
// and the Windows key, each standing for its left-hand bit.
inline constexpr int kModifierOptionCount = 5;
inline constexpr std::array<std::string_view, kModifierOptionCount> kModifierOptionNameIds{
    "keyset_modifier_none_text", "keyset_modifier_ctrl_text", "keyset_modifier_shift_text",
    "keyset_modifier_alt_text", "keyset_modifier_win_text"};

// Macro repeat modes: 0-3 go to the device as they are, 4 means "the number
// of times in the count edit".
inline constexpr int kRepeatModeCount = 5;
inline constexpr int kRepeatCountedMode = 4;
// The largest repeat count: the key record keeps it in one byte.
inline constexpr int kMaxRepeatCount = 255;
inline constexpr std::array<std::string_view, kRepeatModeCount> kRepeatModeNameIds{
    "keyset_macro_mode_once_text", "keyset_macro_mode_hold_text", "keyset_macro_mode_toggle_text",
    "keyset_macro_mode_press_text", "keyset_macro_mode_count_text"};

inline constexpr int kWeaponCount = 4;
inline constexpr std::array<std::string_view, kWeaponCount> kWeaponNameIds{"gun_1_txt", "gun_2_txt",
                                                                           "gun_3_txt", "gun_4_txt"};

// Direction entries of the swing and wheel combos.
inline constexpr std::array<std::string_view, 2> kSwingDirectionNameIds{"keyset_swing_left_text",
                                                                        "keyset_swing_right_text"};
inline constexpr std::array<std::string_view, 2> kWheelDirectionNameIds{"keyset_wheel_up_text",
                                                                        "keyset_wheel_down_text"};

// Label of each function category, by category number.
inline constexpr std::array<std::string_view, kCategoryCount> kCategoryNameIds{
    "keyset_category_default_text",  "keyset_category_mouse_text",  "keyset_category_swing_text",
    "keyset_category_wheel_text",    "keyset_category_dpi_text",    "keyset_category_fire_text",
    "keyset_category_keyboard_text", "keyset_category_media_text",  "keyset_category_system_text",
    "keyset_category_macro_text",    "keyset_category_recoil_text", "keyset_category_combo_text"};

// The table whose row a category's combo chooses; empty for categories
// without one.
[[nodiscard]] std::span<const ChoiceRow> RowsOfCategory(KeyCategory category);

// The first row whose code1 and code2 are those of `code`.
[[nodiscard]] std::optional<int> FindChoiceRow(std::span<const ChoiceRow> rows, store::KeyCode code);

// Option of a modifier row of the key code table (rows 0-7): left and right
// Ctrl both give 1, Shift 2, Alt 3, the Windows key 4.
[[nodiscard]] constexpr int ModifierOptionOfRow(std::size_t row) {
    const int n = static_cast<int>(row) + 1;
    return n % 5 + n / 5;
}

// The left-hand modifier bit an option stands for; 0 for none or no option.
[[nodiscard]] constexpr std::uint8_t ModifierBitOfOption(int option) {
    return option >= 1 && option < kModifierOptionCount ? static_cast<std::uint8_t>(1U << (option - 1)) : 0;
}

} // namespace holta::editors
