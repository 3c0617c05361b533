#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace holta::store {

// Points at which a test can make an atomic write fail on purpose.
enum class WriteFault {
    None,
    FailWhileWriting, // the temporary file is half written when the write fails
    FailBeforeRename, // the temporary file is complete but never renamed
};

// Replaces `target` with `bytes` so that readers see either the old file or
// the new one, never a mix: the bytes go to a temporary file in the same
// folder, which is flushed to disk and then renamed over the target. On any
// failure the temporary file is removed, the target is left untouched and
// false is returned.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                       WriteFault fault = WriteFault::None);

namespace testing {
// Fuzzing writes thousands of throw-away files a second into a sandbox;
// flushing each to disk would make it crawl. Never used by the programs.
void SetFlushToDisk(bool flush);
} // namespace testing

// Reads a whole file. Empty optional when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Copies a file byte for byte, atomically at the destination.
[[nodiscard]] bool CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `file` to "<name>.<suffix>" (or "<name>.<suffix>.<n>" when that is
// taken) in the same folder, so that it is kept rather than overwritten.
// Returns the new path, or nothing when the file could not be moved.
[[nodiscard]] std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                                 std::string_view suffix);

} // namespace holta::store
