/*
 * Maps device kind codes to folder names and holds the three storage roots: default data, user
 * data and user config. FromEnvironment picks the default data folder from candidates beside the
 * program and takes the user roots from the XDG variables. The other members only join names onto
 * those roots. The Ensure methods create folders on demand, so callers ask for a path first and
 * create its folder only before writing.
 */
#include "store/DataFolders.h"

#include "store/FileNames.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace holta::store {

namespace fs = std::filesystem;

// Two codes share a folder in two cases: 1 and 9 are both keyboard, and 2 and 6 are both mouse. An
// unknown code gives an empty view, and EnsureUserDeviceFolder refuses that because it fails
// IsSafeFileStem.
std::string_view KindFolderName(int deviceKind) {
    switch (deviceKind) {
    case 1:
    case 9:
        return kKeyboardFolder;
    case 2:
    case 6:
        return kMouseFolder;
    case 3:
        return kMousePadFolder;
    case 7:
        return kHeadsetFolder;
    default:
        return {};
    }
}

DataFolders::DataFolders(fs::path defaultDataFolder, fs::path userDataFolder, fs::path userConfigFolder)
    : m_defaultData(std::move(defaultDataFolder)), m_userData(std::move(userDataFolder)),
      m_userConfig(std::move(userConfigFolder)) {}

namespace {

// An XDG base folder: the variable when it holds an absolute path, else
// $HOME + fallback.
fs::path XdgFolder(const char* variable, const char* fallback) {
    // Only an absolute value is used. A relative value, or an empty one (value[0] is then '\0'),
    // falls through to the HOME-based path.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return fs::path(value);
    }
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the base becomes /tmp, e.g. /tmp/.local/share.
    return fs::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / fallback;
}

// Returns the first candidate that is an existing directory, normalised so that the ".." of the
// third candidate is folded away. When none exists, the first candidate is returned anyway, so
// later reads of default files report them as missing rather than failing here.
fs::path FindDefaultData(const fs::path& programFolder) {
    const fs::path candidates[] = {
        programFolder / "DefaultData",
        programFolder / "data" / "DefaultData",
        programFolder / ".." / "share" / "holta-wvn52" / "DefaultData",
    };
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::is_directory(candidate, error)) {
            return candidate.lexically_normal();
        }
    }
    return candidates[0];
}

// The error_code overloads keep this from throwing. The answer rests on is_directory afterwards,
// so a folder that already existed also gives true.
bool EnsureFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

} // namespace

DataFolders DataFolders::FromEnvironment(const fs::path& programFolder) {
    const std::string key(kApplicationKey);
    return DataFolders(FindDefaultData(programFolder), XdgFolder("XDG_DATA_HOME", ".local/share") / key,
                       XdgFolder("XDG_CONFIG_HOME", ".config") / key);
}

fs::path DataFolders::UserDeviceFolder(std::string_view kindFolder) const {
    return m_userData / kindFolder;
}

fs::path DataFolders::DefaultProfilePath(std::string_view kindFolder) const {
    // For example, kind folder "mouse" gives <default data>/mouse.Json.
    return m_defaultData / (std::string(kindFolder) + ".Json");
}

fs::path DataFolders::DefaultDataFile(std::string_view fileName) const {
    return m_defaultData / fileName;
}

fs::path DataFolders::UserDataFile(std::string_view fileName) const {
    return m_userData / fileName;
}

bool DataFolders::EnsureUserDataFolder() const {
    return EnsureFolder(m_userData);
}

bool DataFolders::EnsureUserDeviceFolder(std::string_view kindFolder) const {
    // The stem check runs first, so an empty or "../x" kind name never reaches create_directories.
    return IsSafeFileStem(kindFolder) && EnsureFolder(UserDeviceFolder(kindFolder));
}

bool DataFolders::EnsureUserConfigFolder() const {
    return EnsureFolder(m_userConfig);
}

} // namespace holta::store
