#pragma once

#include <chrono>
#include <filesystem>
#include <json/value.h>
#include <optional>
#include <string>
#include <string_view>

namespace holta::store {

// Every stored file of the program is a JSON document read and written here.
// Readers never fail: a missing, empty or unparsable file reads as null.

enum class JsonReadStatus {
    Ok,
    Missing,    // the file does not exist or cannot be opened
    Empty,      // the file holds no bytes
    Unparsable, // the file holds bytes that are not a JSON document
    NotAFile,   // a folder, pipe or device stands at the path
    TooLarge,   // larger than any stored file can be (kMaxStoredFileSize)
    Unreadable, // the file exists but cannot be opened or read
};

// True for a file that exists and holds something, but nothing usable: it
// must be kept (moved aside), never overwritten.
[[nodiscard]] bool IsDamaged(JsonReadStatus status);

struct JsonReadResult {
    Json::Value value;
    JsonReadStatus status = JsonReadStatus::Missing;
    int systemError = 0; // errno behind NotAFile, TooLarge or Unreadable, when known
};

// Parses JSON text (comments allowed). Never throws; null on any error.
[[nodiscard]] JsonReadResult ParseJsonText(std::string_view text);

// Reads without telling anyone; the caller decides what the status means.
[[nodiscard]] JsonReadResult ReadJsonFileWithStatus(const std::filesystem::path& file);

// The document in `file`, or null when it is missing, empty, unparsable or
// cannot be read; a damaged file is reported as a store notice.
[[nodiscard]] Json::Value ReadJsonFile(const std::filesystem::path& file);

// As ReadJsonFile, for a caller that is about to rewrite the file: a damaged
// file (unparsable, unreadable, too large, not a file) is moved aside first
// (kept with the suffix ".unreadable") and reported, so the rewrite never
// destroys what the user had.
[[nodiscard]] Json::Value ReadJsonFileForRewrite(const std::filesystem::path& file);

// Moves a damaged file aside (as ReadJsonFileForRewrite does) and reports it.
// Returns where it was kept, or nothing when it could not be moved.
std::optional<std::filesystem::path> KeepDamagedFile(const std::filesystem::path& file,
                                                     const JsonReadResult& result);

// Reports a damaged file that is left where it is.
void ReportDamagedFile(const std::filesystem::path& file, const JsonReadResult& result);

// The styled text of a document as stored: three-space indentation, object
// members in byte order of their keys, CR LF line ends, one final line end.
// Text outside ASCII is stored as UTF-8, not as \u escapes; control
// characters stay escaped.
[[nodiscard]] std::string FormatJsonDocument(const Json::Value& value);

// Writes `value` as the whole of `file`, atomically. False when the file could
// not be written; the previous file is then unchanged.
[[nodiscard]] bool WriteJsonFile(const std::filesystem::path& file, const Json::Value& value);

// Local time as "%d_%02d_%02d_%02d_%02d_%02d_%03d" (year, month, day, hour,
// minute, second, millisecond), e.g. 2019_03_07_09_05_01_042.
[[nodiscard]] std::string MakeTimeStampName();
[[nodiscard]] std::string MakeTimeStampName(std::chrono::system_clock::time_point when);

// The file name of `file` without folder and extension.
[[nodiscard]] std::string GetFileTitle(const std::filesystem::path& file);

} // namespace holta::store
