#pragma once

#include "editors/keyassign/KeyAssignTables.h"
#include "platform/input/KeyCodeTable.h"
#include "store/ProfileRecords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holta::editors {

// The editor's controls as the record builder reads them. Combo entries are
// -1 when nothing is selected; edits hold their text as typed.
struct ScrollChoice {
    int direction = -1; // 0 left/up, 1 right/down; none reads as 0
    std::string count;
    std::string delay;
    std::string speed;
};

struct KeyEditorChoices {
    int category = -1; // user data of the selected function entry, -1 none
    int mouseButtonRow = -1;
    ScrollChoice swing;
    ScrollChoice wheel;
    int dpiRow = -1;
    std::string fireInterval;
    std::string fireCount;
    int modifierOption = -1; // selected key_ComBox_check_ option, -1 none
    bool keyTextEmpty = true;
    int mediaRow = -1;
    int systemRow = -1;
    int macro = -1;      // position in the macro list
    int repeatMode = -1; // 0-4
    std::string repeatCount;
    int weapon = -1;
    int combinationRow = -1;
};

// The key record the controls describe. It starts from `current`, so the key
// index and the reserved byte are always the key's. A table category, the
// macro or the recoil category with nothing chosen keeps `current`.
[[nodiscard]] store::KeyAssignment BuildKeyRecord(const KeyEditorChoices& choices,
                                                  const store::KeyAssignment& current,
                                                  const store::KeyAssignment& defaults);

// A decimal number as typed: leading blanks and a sign allowed, digits up to
// the first other character; text that starts with no number gives 0.
[[nodiscard]] int ParseDecimal(std::string_view text);

// What the controls show for a record.
struct ScrollDisplay {
    int direction = 0;
    int count = 0;
    int delay = 0;
    int speed = 0;
};

enum class KeyTextChange {
    Keep,    // the key text stays as it is
    Clear,   // the key text is emptied
    Name,    // the key text is the name of keyNameId
    Unnamed, // a usage no table row names: a neutral text, never an old key's name
};

struct KeyDisplay {
    // Nothing: the record cannot be shown and the editor hides.
    std::optional<KeyCategory> category;
    // Entry of the category's table combo (categories 1, 4, 7, 8, 11), -1 for none.
    int tableRow = -1;
    ScrollDisplay scroll; // categories 2 and 3
    int fireInterval = 0; // category 5
    int fireCount = 0;
    // Category 6 (and 11 by way of a table row).
    int modifierOption = -1;
    KeyTextChange keyText = KeyTextChange::Keep;
    std::string_view keyNameId;
    // Name ids of the modifiers when the record holds more than the one
    // option can show (several, or a right-hand one), in bit order.
    std::vector<std::string_view> modifierNameIds;
    // Category 9.
    int macro = -1;
    int repeatMode = -1;
    std::optional<int> repeatCount; // shown in the count edit when set
    bool repeatCountVisible = false;
    int weapon = -1; // category 10
    // Set when showing the record also changes the key's current code (a
    // keyboard record whose usage no key has becomes "no key").
    std::optional<store::KeyCode> replacesCurrent;
};

// How the editor shows `record`. A record equal to `defaults` (same code)
// shows as the default category; `macroCount` is the length of the macro list.
[[nodiscard]] KeyDisplay ParseKeyRecord(const store::KeyAssignment& record,
                                        const store::KeyAssignment& defaults, int macroCount);

// One key reported by key capture, turned into the editor's state.
struct CapturedAssignment {
    platform::KeyRow row = 0;
    int modifierOption = 0;
    bool clearKeyText = false;     // a modifier alone: no key name
    bool modifiersDropped = false; // held modifiers the record cannot keep
    store::KeyCode code;
};

// A key from key capture with the modifier option now selected (-1 none)
// and the modifier bits held down with it (this key's own included). Held
// modifiers win over the option; a set the record cannot tell from a
// combination code (above 128) loses the right Windows key.
// Nothing for a key outside the scan-code rows of the key code table.
[[nodiscard]] std::optional<CapturedAssignment>
CaptureKeyAssignment(platform::ScanKey key, int selectedModifierOption, std::uint8_t heldModifiers = 0);

// The modifier bit of a key (0x01 left Ctrl … 0x80 right Windows key); 0
// for any other key.
[[nodiscard]] std::uint8_t ModifierBitOfKey(platform::ScanKey key);

// The modifier option a keyboard record's modifier bits show as.
[[nodiscard]] int ShownModifierOption(std::uint8_t modifierBits);

} // namespace holta::editors
