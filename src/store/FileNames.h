#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace holta::store {

// True when `name` can name a file inside a folder and nothing else: not
// empty, not "." or "..", no path separator (either kind), no NUL or other
// control character. Identifiers, macro "Guid"s and weapon numbers taken from
// files or from the user must pass this before they become a path.
[[nodiscard]] bool IsSafeFileStem(std::string_view name);

// folder / (name + extension) when `name` is safe, otherwise nothing.
[[nodiscard]] std::optional<std::filesystem::path>
FileInFolder(const std::filesystem::path& folder, std::string_view name, std::string_view extension);

using StoreClock = std::function<std::chrono::system_clock::time_point()>;

// The clock used for new identifiers; tests pass a fixed one.
[[nodiscard]] StoreClock SystemStoreClock();

// A time-stamp identifier (MakeTimeStampName form) that names no existing
// file folder / (identifier + extension) and is not rejected by `taken`. When
// the current millisecond is in use, the next free millisecond is used, so
// two identifiers made in the same millisecond never collide.
[[nodiscard]] std::string MakeUniqueTimeStampName(const StoreClock& clock,
                                                  const std::filesystem::path& folder,
                                                  std::string_view extension,
                                                  const std::function<bool(const std::string&)>& taken = {});

// Case-insensitive (ASCII letters) equality of two UTF-8 names.
[[nodiscard]] bool SameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace holta::store
