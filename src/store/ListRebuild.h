#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace holta::store {

// A stored item found in a user device folder when its list file could not be
// used: the identifier is the file name without extension.
struct FoundFile {
    std::string name;
    std::string id;

    bool operator==(const FoundFile&) const = default;
};

struct FoundProfiles {
    std::vector<FoundFile> profiles; // ordered by identifier (creation order for time-stamp names)
    int newest = 0;                  // index of the most recently written one
};

// The profile files (identifier + ".Json") in `folder` that hold a JSON
// object, named by their "profilename" (the identifier when it has none);
// names made unique, letter case ignored, by "(n)" suffixes. With more than
// `limit` files, the most recently written `limit` are taken.
[[nodiscard]] FoundProfiles FindProfileFiles(const std::filesystem::path& folder, std::size_t limit);

// The macro files (identifier + ".mac") in `folder` that hold a JSON object,
// named by their "MacroName" (the identifier when it has none), ordered by
// identifier.
[[nodiscard]] std::vector<FoundFile> FindMacroFiles(const std::filesystem::path& folder);

} // namespace holta::store
