#include "store/JsonFileHelper.h"

#include "store/AtomicFile.h"
#include "store/StoreLog.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <json/reader.h>
#include <json/writer.h>

namespace holta::store {

namespace fs = std::filesystem;

JsonReadResult ParseJsonText(std::string_view text) {
    JsonReadResult result;
    if (text.empty()) {
        result.status = JsonReadStatus::Empty;
        return result;
    }
    result.status = JsonReadStatus::Unparsable;
    try {
        Json::Reader reader; // default features: comments allowed
        Json::Value parsed;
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

JsonReadResult ReadJsonFileWithStatus(const fs::path& file) {
    errno = 0;
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        StoreLog("readjsonFile error: " + std::to_string(errno) + " " + file.string());
        return JsonReadResult{};
    }
    JsonReadResult result = ParseJsonText(*bytes);
    if (result.status == JsonReadStatus::Empty) {
        StoreLog("empty JSON file " + file.string());
    } else if (result.status == JsonReadStatus::Unparsable) {
        StoreLog("unparsable JSON file " + file.string());
    }
    return result;
}

Json::Value ReadJsonFile(const fs::path& file) {
    return ReadJsonFileWithStatus(file).value;
}

Json::Value ReadJsonFileForRewrite(const fs::path& file) {
    JsonReadResult result = ReadJsonFileWithStatus(file);
    if (result.status == JsonReadStatus::Unparsable) {
        // If it cannot even be moved, the rewrite still goes ahead: the
        // program must keep working; the failure is in the log.
        (void)MoveFileAside(file, "unreadable");
    }
    return std::move(result.value);
}

std::string FormatJsonDocument(const Json::Value& value) {
    Json::StyledWriter writer;
    const std::string styled = writer.write(value);
    std::string text;
    text.reserve(styled.size() + styled.size() / 16 + 2);
    for (const char c : styled) {
        if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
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
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto millis = duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count();
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string MakeTimeStampName() {
    return MakeTimeStampName(std::chrono::system_clock::now());
}

std::string GetFileTitle(const fs::path& file) {
    return file.stem().string();
}

} // namespace holta::store
