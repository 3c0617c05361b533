/*
 * Builds, on first use, the table that maps each layout position to a picture item: either a key
 * with its rectangle in key units, legend and name language key, or a light zone with only a
 * rectangle. Each Place function writes one row or group through RowWriter, which moves a cursor
 * right by each key's width, so the order of Key calls fixes the x positions; At jumps to the
 * start column of a block. No two Place functions write the same position. KeyboardPictureLayout
 * returns the same built table on every call, and KeyboardPictureBoardSize gives the extent in key
 * units that the picture scales to.
 */
#include "devices/keyboard/KeyboardPictureTable.h"


namespace holta::devices {

namespace {

// Vertical positions of the rows, in key units. The light bars frame the
// board; the function row stands apart from the main block as on a real
// full-size board.
constexpr double kTopBarY = 0.0;
constexpr double kBarHeight = 0.3;
constexpr double kFunctionRowY = 0.55;
// Leaves a 0.35-unit gap between the function row and the first main row.
constexpr double kMainRowY = kFunctionRowY + 1.35;
// Below the five main rows plus a 0.25 gap: 0.55 + 1.35 + 5 + 0.25 = 7.15.
constexpr double kBottomBarY = kMainRowY + 5.0 + 0.25;
// The macro column takes the first key unit; the main block starts after it.
constexpr double kMainX = 1.25;
// The main block is 15 units wide (for example ` + ten digits + - + = + a 2-wide Backspace), and a
// 0.25 gap follows it.
constexpr double kNavX = kMainX + 15.25;
// The navigation cluster is 3 units wide, so the keypad starts after a further 0.25 gap: 1.25 +
// 15.25 + 3 + 0.25 = 19.75.
constexpr double kPadX = kMainX + 18.5;
// The keypad is 4 keys wide, so the board is 23.75 × 7.45 units.
constexpr double kBoardWidth = kPadX + 4.0;
constexpr double kBoardHeight = kBottomBarY + kBarHeight;
constexpr int kBarZones = 22;
constexpr double kBarGap = 0.1;

// Fills the table one row at a time, left to right.
class RowWriter {
public:
    RowWriter(KeyboardPictureTable& table, double y) : m_table(table), m_y(y) {}

    RowWriter& At(double x) {
        m_x = x;
        return *this;
    }
    RowWriter& Skip(double units) {
        m_x += units;
        return *this;
    }
    RowWriter& Key(std::size_t position, const char* legend, const char* nameKey, double width = 1.0,
                   double height = 1.0) {
        // Overwrites whatever is at `position`. Only x advances; a key taller than 1 reaches into
        // the next row's area, so that row must leave its column free.
        m_table.at(position) = {KeyboardPictureItemKind::Key, QRectF(m_x, m_y, width, height),
                                QString::fromUtf8(legend), QString::fromUtf8(nameKey)};
        m_x += width;
        return *this;
    }

private:
    KeyboardPictureTable& m_table;
    double m_y;
    double m_x = 0.0;
};

void PlaceLight(KeyboardPictureTable& table, std::size_t position, const QRectF& units) {
    table.at(position) = {KeyboardPictureItemKind::Light, units, QString(), QString()};
}

void PlaceFunctionRow(KeyboardPictureTable& table) {
    RowWriter row(table, kFunctionRowY);
    // Esc occupies 1.25–2.25, and the skip puts F1 at 3.25. Half-unit gaps after F4 and F8 give
    // F12 an end at 16.25, the right edge of the 15-unit main block.
    row.At(kMainX).Key(0, "Esc", "keyboard_key_Esc").Skip(1.0);
    static constexpr const char* fLegends[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                               "F7", "F8", "F9", "F10", "F11", "F12"};
    static constexpr const char* fNames[] = {"keyboard_key_F1", "keyboard_key_F2",  "keyboard_key_F3",
                                             "keyboard_key_F4", "keyboard_key_F5",  "keyboard_key_F6",
                                             "keyboard_key_F7", "keyboard_key_F8",  "keyboard_key_F9",
                                             "keyboard_key_F10", "keyboard_key_F11", "keyboard_key_F12"};
    for (std::size_t i = 0; i < 12; ++i) {
        row.Key(1 + i, fLegends[i], fNames[i]);
        if (i == 3 || i == 7) {
            row.Skip(0.5);
        }
    }
    row.At(kNavX)
        .Key(13, "PrtSc", "keyboard_key_Print Scr")
        .Key(14, "ScrLk", "keyboard_key_Scroll Lock")
        .Key(15, "Pause", "keyboard_key_Pause");
    // The board's own mode keys sit above the keypad; their function is the
    // keyboard's business, the picture only names them.
    row.At(kPadX).Key(16, "GM", "keyboard_key_GM").Key(17, "Mode", "");
    // Lock indicators: three small lamps beside the mode keys.
    for (std::size_t i = 0; i < 3; ++i) {
        // The lamps sit at kPadX + 2.2, 2.8 and 3.4, each 0.4 wide, just right of GM and Mode
        // (kPadX to kPadX + 2). The last lamp ends at 3.8, inside the keypad's 4 units.
        PlaceLight(table, 18 + i, QRectF(kPadX + 2.2 + 0.6 * static_cast<double>(i), kFunctionRowY + 0.3, 0.4, 0.4));
    }
    // The logo lamp, a slim bar above the macro column.
    PlaceLight(table, 104, QRectF(0.1, kFunctionRowY + 0.35, 0.8, 0.3));
}

void PlaceMacroColumn(KeyboardPictureTable& table) {
    static constexpr const char* legends[] = {"M1", "M2", "M3", "M4", "M5"};
    static constexpr const char* names[] = {"keyboard_key_M1", "keyboard_key_M2", "keyboard_key_M3",
                                            "keyboard_key_M4", "keyboard_key_M5"};
    for (std::size_t i = 0; i < 5; ++i) {
        // A fresh writer for each main row at x 0 puts one macro key per row, positions 120–124.
        RowWriter(table, kMainRowY + static_cast<double>(i)).At(0.0).Key(120 + i, legends[i], names[i]);
    }
}

void PlaceNumberRow(KeyboardPictureTable& table) {
    RowWriter row(table, kMainRowY);
    row.At(kMainX).Key(21, "`", "keyboard_key_`");
    static constexpr const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    static constexpr const char* names[] = {"keyboard_key_1", "keyboard_key_2", "keyboard_key_3", "keyboard_key_4",
                                            "keyboard_key_5", "keyboard_key_6", "keyboard_key_7", "keyboard_key_8",
                                            "keyboard_key_9", "keyboard_key_0"};
    for (std::size_t i = 0; i < 10; ++i) {
        row.Key(22 + i, digits[i], names[i]);
    }
    row.Key(32, "-", "keyboard_key_-").Key(33, "=", "keyboard_key_=").Key(34, "Backspace", "keyboard_key_BackSpace", 2.0);
    row.At(kNavX)
        .Key(35, "Ins", "keyboard_key_Insert")
        .Key(36, "Home", "keyboard_key_Home")
        .Key(37, "PgUp", "keyboard_key_Page Up");
    row.At(kPadX)
        .Key(38, "NumLk", "keyboard_key_Num Lock")
        .Key(39, "Num /", "keyboard_key_Num /")
        .Key(40, "Num *", "keyboard_key_Num *")
        .Key(41, "Num -", "keyboard_key_Num -");
}

void PlaceTopLetterRow(KeyboardPictureTable& table) {
    RowWriter row(table, kMainRowY + 1.0);
    row.At(kMainX).Key(42, "Tab", "keyboard_key_Tab", 1.5);
    static constexpr const char* letters[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
    static constexpr const char* names[] = {"keyboard_key_Q", "keyboard_key_W", "keyboard_key_E", "keyboard_key_R",
                                            "keyboard_key_T", "keyboard_key_Y", "keyboard_key_U", "keyboard_key_I",
                                            "keyboard_key_O", "keyboard_key_P"};
    for (std::size_t i = 0; i < 10; ++i) {
        row.Key(43 + i, letters[i], names[i]);
    }
    // Tab 1.5 + ten letters + [ + ] + a 1.5-wide backslash also make up 15 units.
    row.Key(53, "[", "keyboard_key_[").Key(54, "]", "keyboard_key_]").Key(55, "\\", "keyboard_key_xiegang", 1.5);
    row.At(kNavX)
        .Key(56, "Del", "keyboard_key_Delete")
        .Key(57, "End", "keyboard_key_End")
        .Key(58, "PgDn", "keyboard_key_Page Down");
    row.At(kPadX)
        .Key(59, "Num 7", "keyboard_key_Num 7")
        .Key(60, "Num 8", "keyboard_key_Num 8")
        .Key(61, "Num 9", "keyboard_key_Num 9")
        .Key(119, "Num +", "keyboard_key_Num +", 1.0, 2.0);
}

void PlaceHomeRow(KeyboardPictureTable& table) {
    RowWriter row(table, kMainRowY + 2.0);
    row.At(kMainX).Key(63, "Caps Lock", "keyboard_key_Caplk", 1.75);
    static constexpr const char* letters[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
    static constexpr const char* names[] = {"keyboard_key_A", "keyboard_key_S", "keyboard_key_D",
                                            "keyboard_key_F", "keyboard_key_G", "keyboard_key_H",
                                            "keyboard_key_J", "keyboard_key_K", "keyboard_key_L"};
    for (std::size_t i = 0; i < 9; ++i) {
        row.Key(64 + i, letters[i], names[i]);
    }
    // Caps Lock 1.75 + eleven 1-unit keys + Enter 2.25 = 15. This row has no navigation keys.
    row.Key(73, ";", "keyboard_key_;").Key(74, "'", "keyboard_key_'").Key(75, "Enter", "keyboard_key_Enter", 2.25);
    row.At(kPadX)
        .Key(76, "Num 4", "keyboard_key_Num 4")
        .Key(77, "Num 5", "keyboard_key_Num 5")
        .Key(78, "Num 6", "keyboard_key_Num 6");
}

void PlaceBottomLetterRow(KeyboardPictureTable& table) {
    RowWriter row(table, kMainRowY + 3.0);
    row.At(kMainX).Key(84, "Shift", "keyboard_key_LShift", 2.25);
    static constexpr const char* letters[] = {"Z", "X", "C", "V", "B", "N", "M"};
    static constexpr const char* names[] = {"keyboard_key_Z", "keyboard_key_X", "keyboard_key_C", "keyboard_key_V",
                                            "keyboard_key_B", "keyboard_key_N", "keyboard_key_M"};
    for (std::size_t i = 0; i < 7; ++i) {
        row.Key(85 + i, letters[i], names[i]);
    }
    row.Key(92, ",", "keyboard_key_<")
        .Key(93, ".", "keyboard_key_.")
        .Key(94, "/", "keyboard_key_/")
        .Key(95, "Shift", "keyboard_key_RShift", 2.75);
    // Sits above the middle arrow; the down arrow is at kNavX + 1 in the space row.
    row.At(kNavX + 1.0).Key(96, "\u2191", "keyboard_key_Up");
    row.At(kPadX)
        .Key(97, "Num 1", "keyboard_key_Num 1")
        .Key(98, "Num 2", "keyboard_key_Num 2")
        .Key(99, "Num 3", "keyboard_key_Num 3")
        .Key(118, "Enter", "keyboard_key_Num Enter", 1.0, 2.0);
}

void PlaceSpaceRow(KeyboardPictureTable& table) {
    RowWriter row(table, kMainRowY + 4.0);
    // 3 × 1.25 + 6.25 + five 1-unit keys = 15. Position 125 sits between 109 and 110 here because
    // x follows the order of the calls, not the position numbers.
    row.At(kMainX)
        .Key(105, "Ctrl", "keyboard_key_LCtrl", 1.25)
        .Key(106, "Super", "keyboard_key_LWin", 1.25)
        .Key(107, "Alt", "keyboard_key_LAlt", 1.25)
        .Key(108, "", "keyboard_key_Space", 6.25)
        .Key(109, "Alt", "keyboard_key_RAlt")
        .Key(125, "Super", "keyboard_key_RWin")
        .Key(110, "Fn", "keyboard_key_FN")
        .Key(111, "Menu", "keyboard_key_App")
        .Key(112, "Ctrl", "keyboard_key_RCtrl");
    row.At(kNavX)
        .Key(113, "\u2190", "keyboard_key_Left")
        .Key(114, "\u2193", "keyboard_key_Down")
        .Key(115, "\u2192", "keyboard_key_Right");
    row.At(kPadX).Key(116, "Num 0", "keyboard_key_Num 0", 2.0).Key(117, "Num .", "keyboard_key_Decimal");
}

// 22 zones along the top edge (126-147) and 22 along the bottom (148-169).
void PlaceLightBars(KeyboardPictureTable& table) {
    // 22 zones and 21 gaps fill the board width exactly: (23.75 − 2.1) / 22 ≈ 0.984 units per
    // zone. The last zone therefore ends at 23.75.
    const double zone = (kBoardWidth - kBarGap * (kBarZones - 1)) / kBarZones;
    for (int i = 0; i < kBarZones; ++i) {
        const double x = i * (zone + kBarGap);
        PlaceLight(table, 126 + static_cast<std::size_t>(i), QRectF(x, kTopBarY, zone, kBarHeight));
        PlaceLight(table, 148 + static_cast<std::size_t>(i), QRectF(x, kBottomBarY, zone, kBarHeight));
    }
}

KeyboardPictureTable BuildLayout() {
    // Positions left as None carry codes of keys an ANSI board does not have
    // (the ISO and Japanese/Korean extras): 62, 79-83 and 100-103.
    KeyboardPictureTable table{};
    // The groups write disjoint positions, so their order does not change the result.
    PlaceFunctionRow(table);
    PlaceMacroColumn(table);
    PlaceNumberRow(table);
    PlaceTopLetterRow(table);
    PlaceHomeRow(table);
    PlaceBottomLetterRow(table);
    PlaceSpaceRow(table);
    PlaceLightBars(table);
    return table;
}

} // namespace

const KeyboardPictureTable& KeyboardPictureLayout() {
    // A function-local static is built once on the first call, and that initialization is
    // thread-safe under C++11. The returned reference stays valid for the rest of the program.
    static const KeyboardPictureTable table = BuildLayout();
    return table;
}

QSizeF KeyboardPictureBoardSize() {
    return {kBoardWidth, kBoardHeight};
}

} // namespace holta::devices
