#pragma once

#include "store/FileNames.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace holta::store {

inline constexpr std::string_view kUpdateDateFileName = "updatetime.config";

// Local date as "%d-%d-%d" (year, month, day; no leading zeros), e.g. 2019-3-7.
[[nodiscard]] std::string FormatUpdateDate(std::chrono::system_clock::time_point when);

// The date of the last update check in "updatetime.config" of the user data
// folder. Without one, today's date is stored and returned.
[[nodiscard]] std::string ReadUpdateDate(const std::filesystem::path& userDataFolder,
                                         const StoreClock& clock = SystemStoreClock());
// Replaces the whole file with today's date.
[[nodiscard]] bool WriteUpdateDate(const std::filesystem::path& userDataFolder,
                                   const StoreClock& clock = SystemStoreClock());

} // namespace holta::store
