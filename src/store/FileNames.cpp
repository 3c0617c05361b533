/*
 * Checks that a name taken from data can stand as one file name inside a folder, and joins such
 * names into paths. It also makes time-stamp names that are free both on disk and in the caller's
 * own set, and compares names case-insensitively for ASCII letters.
 */
#include "store/FileNames.h"

#include "store/JsonFileHelper.h"

#include <algorithm>
#include <system_error>

namespace holta::store {

namespace fs = std::filesystem;

bool IsSafeFileStem(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 names are accepted.
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

std::optional<fs::path> FileInFolder(const fs::path& folder, std::string_view name,
                                     std::string_view extension) {
    if (!IsSafeFileStem(name)) {
        return std::nullopt;
    }
    std::string fileName(name);
    fileName += extension;
    // The joined name is checked again, so an extension holding a separator or control character
    // is refused as well.
    if (!IsSafeFileStem(fileName)) {
        return std::nullopt;
    }
    return folder / fileName;
}

StoreClock SystemStoreClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string MakeUniqueTimeStampName(const StoreClock& clock, const fs::path& folder,
                                    std::string_view extension,
                                    const std::function<bool(const std::string&)>& taken) {
    // An empty clock falls back to the system clock.
    auto when = clock ? clock() : std::chrono::system_clock::now();
    for (;;) {
        std::string name = MakeTimeStampName(when);
        std::error_code error;
        // If the existence check fails, exists is false and the name counts as free.
        const bool exists = fs::exists(folder / (name + std::string(extension)), error);
        if (!exists && !(taken && taken(name))) {
            return name;
        }
        // Steps one millisecond at a time until a name is free on disk and not rejected by
        // `taken`. The loop has no other exit.
        when += std::chrono::milliseconds(1);
    }
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form returns false for names of different length. Only A-Z are folded, so
    // multibyte UTF-8 letters must match byte for byte.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

} // namespace holta::store
