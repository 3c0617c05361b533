#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace holta::store {

// Far above any file this program writes (a full keyboard profile is about
// 200 KB); anything larger is not one of ours and is refused unread.
inline constexpr std::uintmax_t kMaxStoredFileSize = 16u * 1024u * 1024u;

enum class FileReadError {
    None,
    Missing,    // nothing at that path
    NotAFile,   // a folder, pipe, socket or device node
    TooLarge,   // a regular file larger than the limit
    Unreadable, // exists but cannot be opened or read (permissions, I/O error)
};

struct FileReadResult {
    std::optional<std::string> bytes; // set exactly when error is None
    FileReadError error = FileReadError::Missing;
    int systemError = 0; // errno of the failed call, 0 when there was none
};

// Reads a regular file whole. Never throws and never blocks on a pipe or
// device: the type is checked before the file is opened (non-blocking) and
// again on the open descriptor.
[[nodiscard]] FileReadResult ReadStoredFile(const std::filesystem::path& file,
                                            std::uintmax_t limit = kMaxStoredFileSize);

namespace testing {
// Makes every open of a file for which `hook` returns a non-zero errno fail
// with that errno, as an unreadable file does for a normal user (tests run as
// root, where file modes do not stop a read). Nothing installed by default.
using OpenFailureHook = std::function<int(const std::filesystem::path&)>;
void SetOpenFailureHook(OpenFailureHook hook);
} // namespace testing

} // namespace holta::store
