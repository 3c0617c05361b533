/*
 * Keeps the date of the last update check in the user data folder as a JSON document of the form
 * {"updatelasttime":{"value":"<date>"}}. FormatUpdateDate turns a time point into local date text.
 * WriteUpdateDate replaces the whole file with that text. ReadUpdateDate returns the stored
 * string, or stores and returns today's date when the file holds none. An empty clock falls back
 * to the system clock.
 */
#include "store/UpdateDateFile.h"

#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"

#include <ctime>

namespace holta::store {

std::string FormatUpdateDate(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // tm_year counts years since 1900 and tm_mon runs 0 to 11, so both are shifted, while tm_mday
    // is already 1-based; no field is zero-padded.
    localtime_r(&seconds, &local);
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

bool WriteUpdateDate(const std::filesystem::path& userDataFolder, const StoreClock& clock) {
    Json::Value document(Json::objectValue);
    document["updatelasttime"]["value"] =
        FormatUpdateDate(clock ? clock() : std::chrono::system_clock::now());
    return WriteJsonFile(userDataFolder / kUpdateDateFileName, document);
}

std::string ReadUpdateDate(const std::filesystem::path& userDataFolder, const StoreClock& clock) {
    const auto file = userDataFolder / kUpdateDateFileName;
    const Json::Value document = ReadJsonFileForRewrite(file);
    const Json::Value& stored = json::Get(json::Get(document, "updatelasttime"), "value");
    // Only a string value is taken as stored; any other value, a number included, leads to today's
    // date being written.
    if (stored.isString()) {
        return stored.asString();
    }
    const std::string today = FormatUpdateDate(clock ? clock() : std::chrono::system_clock::now());
    Json::Value fresh(Json::objectValue);
    fresh["updatelasttime"]["value"] = today;
    (void)WriteJsonFile(file, fresh); // stored again at the next check if this fails
    // Today's date is returned even when the write failed.
    return today;
}

} // namespace holta::store
