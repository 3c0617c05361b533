#include "store/JsonFileHelper.h"

#include "store/AtomicFile.h"
#include "store/StoreLog.h"
#include "store/StoreNotice.h"
#include "store/StoredFileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <json/reader.h>
#include <json/writer.h>

namespace holta::store {

namespace fs = std::filesystem;

JsonReadResult ParseJsonText(std::string_view text) {
    JsonReadResult result;
    // Empty text is Empty, not Unparsable, so it reads as null without any damage notice.
    if (text.empty()) {
        result.status = JsonReadStatus::Empty;
        return result;
    }
    result.status = JsonReadStatus::Unparsable;
    try {
        Json::Reader reader; // default features: comments allowed
        Json::Value parsed;
        // The last argument is false, so comments are accepted but not kept in the tree. On
        // failure `parsed` is discarded and the value stays null.
        if (reader.parse(text.data(), text.data() + text.size(), parsed, false)) {
            result.value = std::move(parsed);
            result.status = JsonReadStatus::Ok;
        }
    } catch (const std::exception&) {
        // The reader throws on documents nested too deeply; they count as unparsable.
        result.value = Json::Value();
    }
    return result;
}

bool IsDamaged(JsonReadStatus status) {
    // Missing and Empty are ordinary states, not damage: they produce neither a notice nor a move
    // aside.
    switch (status) {
    case JsonReadStatus::Unparsable:
    case JsonReadStatus::NotAFile:
    case JsonReadStatus::TooLarge:
    case JsonReadStatus::Unreadable:
        return true;
    case JsonReadStatus::Ok:
    case JsonReadStatus::Missing:
    case JsonReadStatus::Empty:
        return false;
    }
    // Reached only by a status value outside the enumerators.
    return false;
}

namespace {

JsonReadStatus StatusOf(FileReadError error) {
    switch (error) {
    case FileReadError::NotAFile:
        return JsonReadStatus::NotAFile;
    case FileReadError::TooLarge:
        return JsonReadStatus::TooLarge;
    case FileReadError::Unreadable:
        return JsonReadStatus::Unreadable;
    // None maps to Missing as well.
    case FileReadError::None:
    case FileReadError::Missing:
        break;
    }
    return JsonReadStatus::Missing;
}

StoreNotice NoticeFor(const fs::path& file, const JsonReadResult& result) {
    StoreNotice notice;
    notice.file = file;
    switch (result.status) {
    case JsonReadStatus::NotAFile:
        notice.problem = StoreProblem::NotAFile;
        break;
    case JsonReadStatus::TooLarge:
        notice.problem = StoreProblem::TooLarge;
        break;
    case JsonReadStatus::Unparsable:
        notice.problem = StoreProblem::Unparsable;
        break;
    // Covers Unreadable and every status not listed above.
    default:
        notice.problem = StoreProblem::Unreadable;
        break;
    }
    // The system text is added only when the read failed with a non-zero error number.
    if (result.status == JsonReadStatus::Unreadable && result.systemError != 0) {
        notice.reason = std::strerror(result.systemError);
    }
    return notice;
}

// Appends code point `cp` as UTF-8.
void AppendUtf8(std::string& out, unsigned cp) {
    // Callers pass only code points from 0x80 up. For example 0xE9 gives 0xC3 (0xC0 | 3) and then
    // 0xA9 (0x80 | 0x29).
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

// The four hex digits of a "\uXXXX" escape starting at `at`, or nothing.
std::optional<unsigned> EscapedUnit(std::string_view text, std::size_t at) {
    // Needs all six characters of the escape, so a truncated escape at the end yields nothing.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// The JSON writer escapes every character outside ASCII; the stored files
// hold names as UTF-8 text. Escapes of ASCII control characters and of lone
// surrogates (which UTF-8 cannot hold) stay as they are.
std::string WithUtf8Text(std::string_view styled) {
    std::string out;
    out.reserve(styled.size());
    std::size_t i = 0;
    while (i < styled.size()) {
        // A backslash in the last position has nothing after it to decode and is copied as it is.
        if (styled[i] != '\\' || i + 1 >= styled.size()) {
            out += styled[i++];
            continue;
        }
        const std::optional<unsigned> unit = EscapedUnit(styled, i);
        if (!unit || *unit < 0x80 || (*unit >= 0xDC00 && *unit <= 0xDFFF)) {
            out.append(styled.substr(i, 2)); // any other escape, kept whole
            i += 2;
            continue;
        }
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            const std::optional<unsigned> low = EscapedUnit(styled, i + 6);
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                // Without a partner, only the backslash and 'u' are copied here; the hex digits
                // follow as plain characters, so the escape survives intact.
                out.append(styled.substr(i, 2));
                i += 2;
                continue;
            }
            AppendUtf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
            i += 12;
            continue;
        }
        AppendUtf8(out, *unit);
        i += 6;
    }
    return out;
}

} // namespace

JsonReadResult ReadJsonFileWithStatus(const fs::path& file) {
    const FileReadResult read = ReadStoredFile(file);
    if (!read.bytes) {
        // Only a missing file is logged here; the other failures are left to the caller, through
        // ReportDamagedFile or KeepDamagedFile.
        if (read.error == FileReadError::Missing) {
            StoreLog("missing JSON file " + file.string());
        }
        JsonReadResult result;
        result.status = StatusOf(read.error);
        result.systemError = read.systemError;
        return result;
    }
    JsonReadResult result = ParseJsonText(*read.bytes);
    if (result.status == JsonReadStatus::Empty) {
        StoreLog("empty JSON file " + file.string());
    }
    return result;
}

void ReportDamagedFile(const fs::path& file, const JsonReadResult& result) {
    if (IsDamaged(result.status)) {
        ReportStoreNotice(NoticeFor(file, result));
    }
}

std::optional<fs::path> KeepDamagedFile(const fs::path& file, const JsonReadResult& result) {
    StoreNotice notice = NoticeFor(file, result);
    // The move is tagged "unreadable". The notice names the new path only when the move succeeded.
    std::optional<fs::path> kept = MoveFileAside(file, "unreadable");
    if (kept) {
        notice.keptAs = *kept;
    }
    ReportStoreNotice(notice);
    return kept;
}

Json::Value ReadJsonFile(const fs::path& file) {
    JsonReadResult result = ReadJsonFileWithStatus(file);
    ReportDamagedFile(file, result);
    // Gives null for missing, empty or damaged files, so callers see an empty document in every
    // one of these cases.
    return std::move(result.value);
}

Json::Value ReadJsonFileForRewrite(const fs::path& file) {
    JsonReadResult result = ReadJsonFileWithStatus(file);
    if (IsDamaged(result.status)) {
        // If it cannot even be moved, the rewrite still goes ahead: the
        // program must keep working; the notice says what happened.
        (void)KeepDamagedFile(file, result);
    }
    return std::move(result.value);
}

std::string FormatJsonDocument(const Json::Value& value) {
    Json::StyledWriter writer;
    const std::string styled = WithUtf8Text(writer.write(value));
    std::string text;
    // The extra room approximates the '\r' added before each '\n', plus the final line end.
    text.reserve(styled.size() + styled.size() / 16 + 2);
    for (const char c : styled) {
        if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    // Guarantees the text ends with exactly one added CRLF when it does not already end in one.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) {
        text += "\r\n";
    }
    return text;
}

bool WriteJsonFile(const fs::path& file, const Json::Value& value) {
    return WriteFileAtomically(file, FormatJsonDocument(value));
}

std::string MakeTimeStampName(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto sinceEpoch = when.time_since_epoch();
    // floor rounds toward minus infinity, so for times before the epoch the millisecond part still
    // stays within 0-999.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto millis = duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count();
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local{};
    // localtime_r is the POSIX reentrant form, which writes into the caller's struct.
    localtime_r(&seconds, &local);
    char text[64];
    // Fields are joined by underscores and zero-padded, with three digits of milliseconds, so a
    // millisecond value of 7 ends the name in "_007".
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string MakeTimeStampName() {
    return MakeTimeStampName(std::chrono::system_clock::now());
}

std::string GetFileTitle(const fs::path& file) {
    // Directory and last extension are dropped: "a/b.Json" gives "b".
    return file.stem().string();
}

} // namespace holta::store
