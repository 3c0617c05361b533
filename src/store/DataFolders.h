#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace holta::store {

inline constexpr std::string_view kApplicationKey = "HOLTA-wvn52";

// Names of the per-kind folders below the user data folder; the default
// profile of a kind is the same name + ".Json" in the default data folder.
inline constexpr std::string_view kKeyboardFolder = "keyboard";
inline constexpr std::string_view kMouseFolder = "mouse";
inline constexpr std::string_view kMousePadFolder = "MousePad";
inline constexpr std::string_view kHeadsetFolder = "HD";

// Folder name of a device kind code (1, 9 keyboard; 2, 6 mouse; 3 mouse pad;
// 7 headset). Empty for any other code.
[[nodiscard]] std::string_view KindFolderName(int deviceKind);

// Where stored data lives. The roots are given at construction so that tests
// can point them at a temporary folder; FromEnvironment finds the real ones.
class DataFolders {
public:
    DataFolders(std::filesystem::path defaultDataFolder, std::filesystem::path userDataFolder,
                std::filesystem::path userConfigFolder);

    // Default data: "DefaultData" beside the program, else the installed
    // share folder. User data: $XDG_DATA_HOME/HOLTA-wvn52 (default
    // ~/.local/share/HOLTA-wvn52). User config: $XDG_CONFIG_HOME/HOLTA-wvn52.
    [[nodiscard]] static DataFolders FromEnvironment(const std::filesystem::path& programFolder);

    [[nodiscard]] const std::filesystem::path& DefaultDataFolder() const { return m_defaultData; }
    [[nodiscard]] const std::filesystem::path& UserDataFolder() const { return m_userData; }
    [[nodiscard]] const std::filesystem::path& UserConfigFolder() const { return m_userConfig; }

    [[nodiscard]] std::filesystem::path UserDeviceFolder(std::string_view kindFolder) const;
    [[nodiscard]] std::filesystem::path DefaultProfilePath(std::string_view kindFolder) const;
    [[nodiscard]] std::filesystem::path DefaultDataFile(std::string_view fileName) const;
    [[nodiscard]] std::filesystem::path UserDataFile(std::string_view fileName) const;

    // Create the folders when missing. False when they cannot be created.
    [[nodiscard]] bool EnsureUserDataFolder() const;
    [[nodiscard]] bool EnsureUserDeviceFolder(std::string_view kindFolder) const;
    [[nodiscard]] bool EnsureUserConfigFolder() const;

private:
    std::filesystem::path m_defaultData;
    std::filesystem::path m_userData;
    std::filesystem::path m_userConfig;
};

} // namespace holta::store
