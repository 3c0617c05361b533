/*
 * Looks up the choice table behind a category's combo and the row that a key code occupies in it.
 */
#include "editors/keyassign/KeyAssignTables.h"

namespace holta::editors {

std::span<const ChoiceRow> RowsOfCategory(KeyCategory category) {
    switch (category) {
    case KeyCategory::MouseButton:
        return kMouseButtonRows;
    case KeyCategory::Dpi:
        return kDpiRows;
    case KeyCategory::Media:
        return kMediaRows;
    case KeyCategory::System:
        return kSystemRows;
    case KeyCategory::Combination:
        return kCombinationRows;
    // Categories without a table get an empty span, so a lookup in it finds nothing.
    default:
        return {};
    }
}

// Compares only code1 and code2, not the type byte, and returns the index of the first match.
std::optional<int> FindChoiceRow(std::span<const ChoiceRow> rows, store::KeyCode code) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].code.code1 == code.code1 && rows[i].code.code2 == code.code2) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace holta::editors
