/*
 * Reads and writes the audio-reactive lighting settings kept in "Device"."AudioLightInfo" of the
 * audio light file. Both load and save start from LoadDocument, which falls back to the shipped
 * document when the user's file has no "Device" object and tries to store that copy as the user's
 * file. A save therefore rewrites the whole document with only the style members replaced. Style
 * names are numbered from 1, while colour keys are numbered from 0.
 */
#include "store/AudioLightFile.h"

#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"

namespace holta::store {

namespace {

// Builds member names: Key("nStyleR", 2) gives "nStyleR2".
std::string Key(const char* prefix, std::size_t n) {
    return prefix + std::to_string(n);
}

// The user's document, or the shipped one (then stored as the user's).
Json::Value LoadDocument(const DataFolders& folders) {
    const auto userFile = folders.UserDataFile(kAudioLightFileName);
    Json::Value user = ReadJsonFileForRewrite(userFile);
    // A user file that can be read but has no "Device" object counts as missing, and it is
    // overwritten by the shipped document if the copy succeeds.
    if (json::Get(user, "Device").isObject()) {
        return user;
    }
    Json::Value shipped = ReadJsonFile(folders.DefaultDataFile(kAudioLightFileName));
    if (!shipped.isNull() && folders.EnsureUserDataFolder()) {
        (void)WriteJsonFile(userFile, shipped); // copied again at the next start if this fails
    }
    return shipped;
}

} // namespace

AudioLightSettings LoadAudioLight(const DataFolders& folders) {
    const Json::Value document = LoadDocument(folders);
    const Json::Value& info = json::Get(json::Get(document, "Device"), "AudioLightInfo");
    AudioLightSettings settings;
    settings.style = json::ToByte(json::Get(info, "nAudioStyle"));
    for (std::size_t n = 0; n < settings.styles.size(); ++n) {
        AudioStyle& style = settings.styles[n];
        // For style n = 0 the name comes from "nStyleName1", but the colours come from "nStyleR0",
        // "nStyleG0" and "nStyleB0".
        style.name = json::ToText(json::Get(info, Key("nStyleName", n + 1).c_str()));
        style.red = json::ToByte(json::Get(info, Key("nStyleR", n).c_str()));
        style.green = json::ToByte(json::Get(info, Key("nStyleG", n).c_str()));
        style.blue = json::ToByte(json::Get(info, Key("nStyleB", n).c_str()));
    }
    return settings;
}

bool SaveAudioLight(const DataFolders& folders, const AudioLightSettings& settings) {
    Json::Value document = LoadDocument(folders);
    // All members outside AudioLightInfo are written back exactly as they were loaded.
    Json::Value& info = json::MakeObject(json::Member(json::Member(document, "Device"), "AudioLightInfo"));
    info["nAudioStyle"] = settings.style;
    for (std::size_t n = 0; n < settings.styles.size(); ++n) {
        const AudioStyle& style = settings.styles[n];
        info[Key("nStyleName", n + 1)] = style.name;
        info[Key("nStyleR", n)] = style.red;
        info[Key("nStyleG", n)] = style.green;
        info[Key("nStyleB", n)] = style.blue;
    }
    // If the user folder cannot be ensured, nothing is written and false is returned.
    return folders.EnsureUserDataFolder() &&
           WriteJsonFile(folders.UserDataFile(kAudioLightFileName), document);
}

} // namespace holta::store
