/*
 * Rebuilds profile and macro lists from the files in a folder. Candidates scans for regular files
 * with the exact extension and a usable stem and notes their write times, and NameIn reads one
 * name member from a file that holds a JSON object. FindProfileFiles keeps only the newest files
 * up to a limit, orders them by identifier, makes their names unique and marks the newest.
 * FindMacroFiles keeps all of them, ordered by identifier, and allows repeated names.
 */
#include "store/ListRebuild.h"

#include "store/FileNames.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"

#include <algorithm>
#include <system_error>

namespace holta::store {

namespace fs = std::filesystem;

namespace {

struct Candidate {
    std::string id;
    fs::file_time_type written;
};

// Regular files named identifier + `extension` (exactly), identifiers that can name a file.
std::vector<Candidate> Candidates(const fs::path& folder, std::string_view extension) {
    std::vector<Candidate> found;
    std::error_code error;
    // An error opening or advancing the iterator ends the scan and returns what was found so far;
    // a missing folder gives an empty list.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        std::error_code ignored;
        // The extension compare is case-sensitive, so "a.json" is not taken as a profile file; a
        // failed type check also skips the file.
        if (path.extension() != extension || !it->is_regular_file(ignored)) {
            continue;
        }
        const std::string id = path.stem().string();
        if (!IsSafeFileStem(id)) {
            continue;
        }
        // On error, last_write_time with an error_code gives file_time_type::min(), so such a file
        // counts as the oldest.
        found.push_back(Candidate{id, it->last_write_time(ignored)});
    }
    return found;
}

// The text of `key` in the JSON object of `file`; nothing when the file is not one.
std::optional<std::string> NameIn(const fs::path& file, const char* key) {
    const JsonReadResult read = ReadJsonFileWithStatus(file);
    if (read.status != JsonReadStatus::Ok || !read.value.isObject()) {
        return std::nullopt;
    }
    return json::ToText(json::Get(read.value, key));
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

} // namespace

FoundProfiles FindProfileFiles(const fs::path& folder, std::size_t limit) {
    std::vector<Candidate> candidates = Candidates(folder, ".Json");
    if (candidates.size() > limit) {
        // nth_element with a newest-first order moves the `limit` newest files to the front,
        // unsorted; ties at the cut fall in no set order, and a limit of 0 leaves nothing.
        std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(limit),
                         candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
        candidates.resize(limit);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
    FoundProfiles result;
    fs::file_time_type newest = fs::file_time_type::min();
    for (const Candidate& candidate : candidates) {
        const std::optional<std::string> stored = NameIn(folder / (candidate.id + ".Json"), "profilename");
        if (!stored) {
            continue;
        }
        // A file that is not a readable JSON object was skipped above; a blank stored name falls
        // back to the identifier.
        std::string name = IsBlank(*stored) ? candidate.id : *stored;
        const auto taken = [&result](const std::string& n) {
            return std::any_of(result.profiles.begin(), result.profiles.end(),
                               [&n](const FoundFile& f) { return SameNameIgnoringCase(f.name, n); });
        };
        // Suffixes pile up: with "A" and "A(1)" already taken, a third "A" becomes "A(1)(2)", with
        // case ignored in every comparison.
        for (int k = 1; taken(name); ++k) {
            name += "(" + std::to_string(k) + ")";
        }
        // Because of >=, the last of several equally new files in identifier order is marked
        // newest; newest stays 0 when no file is accepted.
        if (candidate.written >= newest) {
            newest = candidate.written;
            result.newest = static_cast<int>(result.profiles.size());
        }
        result.profiles.push_back(FoundFile{std::move(name), candidate.id});
    }
    return result;
}

std::vector<FoundFile> FindMacroFiles(const fs::path& folder) {
    std::vector<Candidate> candidates = Candidates(folder, ".mac");
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
    std::vector<FoundFile> found;
    for (const Candidate& candidate : candidates) {
        const std::optional<std::string> stored = NameIn(folder / (candidate.id + ".mac"), "MacroName");
        if (stored) {
            found.push_back(FoundFile{IsBlank(*stored) ? candidate.id : *stored, candidate.id});
        }
    }
    return found;
}

} // namespace holta::store
