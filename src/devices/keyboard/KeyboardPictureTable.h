#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstddef>

namespace holta::devices {

// What a layout position is on the keyboard picture: a key cap, a light
// zone without a key (indicator, logo, light bar), or nothing at all (a code
// slot this board has no key for).
enum class KeyboardPictureItemKind { None, Key, Light };

struct KeyboardPictureItem {
    KeyboardPictureItemKind kind = KeyboardPictureItemKind::None;
    // Position and size in key units (1.0 = one ordinary key pitch), origin
    // at the board's top left.
    QRectF units;
    // Short text printed on the cap ("Esc", "F1", "Num 7"); empty on light zones.
    QString legend;
    // Language key of the key's full name, for tool tips; empty when none exists.
    QString nameKey;
};

inline constexpr std::size_t kKeyboardPicturePositions = 170;

using KeyboardPictureTable = std::array<KeyboardPictureItem, kKeyboardPicturePositions>;

// The full-size ANSI board with a macro key column (M1-M5) on the left, two
// mode keys and three lock indicators above the keypad, a logo light and a
// light bar of 22 zones along the top and bottom edges.
const KeyboardPictureTable& KeyboardPictureLayout();

// The bounding size of every item of the table, in key units.
QSizeF KeyboardPictureBoardSize();

} // namespace holta::devices
