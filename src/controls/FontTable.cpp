/*
 * Keeps one process-wide font table in a function-local static. SetFontTable replaces it whole,
 * and FontAt returns a copy, or nullopt for a negative or out-of-range index.
 */
#include "controls/FontTable.h"

#include <utility>

namespace holta::controls {

namespace {
std::vector<QFont>& Fonts() {
    static std::vector<QFont> fonts;
    return fonts;
}
} // namespace

void SetFontTable(std::vector<QFont> fonts) {
    Fonts() = std::move(fonts);
}

std::optional<QFont> FontAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Fonts().size()) {
        return std::nullopt;
    }
    return Fonts()[static_cast<std::size_t>(index)];
}

} // namespace holta::controls
