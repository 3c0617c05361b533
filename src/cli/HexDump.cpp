/*
 * Formats bytes as rows of 16, each led by its four-digit hex offset: 20 bytes give a "0000:" row
 * of 16 cells and a "0010:" row of 4, and an empty span gives an empty string.
 */
#include "cli/HexDump.h"

#include <cstdio>

namespace holta::cli {

std::string HexDump(std::span<const std::uint8_t> bytes) {
    std::string out;
    char cell[32];
    for (std::size_t row = 0; row < bytes.size(); row += 16) {
        std::snprintf(cell, sizeof cell, "%04zx:", row);
        out += cell;
        for (std::size_t i = row; i < row + 16 && i < bytes.size(); ++i) {
            std::snprintf(cell, sizeof cell, " %02x", bytes[i]);
            out += cell;
        }
        out += '\n';
    }
    return out;
}

} // namespace holta::cli
