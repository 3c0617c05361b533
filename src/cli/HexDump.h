#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace holta::cli {

// Rows of 16 bytes, each led by its offset: "0000: 01 02 ...".
std::string HexDump(std::span<const std::uint8_t> bytes);

} // namespace holta::cli
