#pragma once

#include "store/FileCheck.h"
#include "store/FileNames.h"
#include "store/JsonFileHelper.h"

#include <filesystem>
#include <json/value.h>
#include <optional>
#include <string>
#include <vector>

namespace holta::store {

inline constexpr int kMaxProfiles = 50;
inline constexpr std::string_view kProfileListFileName = "ProfileList.ini";

struct ProfileListEntry {
    std::string name; // "profilename"
    std::string uuid; // "profileUUID": the profile file is uuid + ".Json"

    bool operator==(const ProfileListEntry&) const = default;
};

enum class RenameResult {
    NameUsed = 0, // another profile already has the name (letter case ignored)
    Renamed = 1,
    NameBlank = 2, // empty or only white space
};

// The named profiles of one device kind: "ProfileList.ini" (a JSON document
// despite its name) in the user device folder, and one profile file per
// profile. Every operation re-reads the list file, changes it and writes it
// back whole. The profile combo box only shows what this class holds.
class CProfileList {
public:
    CProfileList(int deviceKind, std::filesystem::path userDeviceFolder,
                 std::filesystem::path defaultProfilePath, StoreClock clock = SystemStoreClock());

    // First-run creation ("profile1" from the default profile), repair of
    // identifiers that cannot name a file, then selection of "profileselect"
    // (0 when it lies outside the list). A list that is missing, damaged or
    // empty while profile files exist is rebuilt from those files; a list
    // longer than kMaxProfiles is cut to it, the whole list kept aside.
    // True when a profile is selected afterwards (false only when the folder
    // cannot be written).
    [[nodiscard]] bool InitProfileList();

    [[nodiscard]] std::vector<ProfileListEntry> Profiles() const;
    // The selected index, -1 before InitProfileList.
    [[nodiscard]] int GetSelectedIndex() const { return m_selected; }
    [[nodiscard]] const std::string& GetSelectedUUID() const { return m_selectedUuid; }
    // User device folder + selected identifier + ".Json"; nothing when no
    // profile is selected.
    [[nodiscard]] std::optional<std::filesystem::path> SelectedProfilePath() const;

    // Selects `index` and stores it as "profileselect". False when outside the list.
    [[nodiscard]] bool SelectProfile(int index);

    // Each returns the index of the new profile, or nothing when nothing was
    // added. None of them changes the selection.
    [[nodiscard]] std::optional<int> AddProfile();  // at most 50 profiles
    [[nodiscard]] std::optional<int> CopyProfile(); // copy of the selected profile
    // The file must parse, hold "profilename" and "profileUUID" and pass
    // CheckProfileDocument for this list's device kind; a refused file
    // changes nothing. `check` (when given) receives the verdict.
    [[nodiscard]] std::optional<int> ImportProfile(const std::filesystem::path& file, FileCheck* check = nullptr);

    // Deletes the selected profile and its file and selects the one before it
    // (0 after deleting the first). False when nothing is selected or only
    // one profile exists.
    [[nodiscard]] bool DeleteProfile();
    [[nodiscard]] RenameResult RenameProfile(const std::string& newName);
    // Replaces the selected profile by the defaults, keeping its name and
    // identifier (and, for the headset, its custom equaliser curves).
    [[nodiscard]] bool ResetProfile();
    [[nodiscard]] bool ExportProfile(const std::filesystem::path& file) const;

    // Listing for bulk edits of every profile.
    [[nodiscard]] int GetProfileCount() const;
    [[nodiscard]] std::optional<std::filesystem::path> GetProfileFilePath(int index) const;

    [[nodiscard]] std::filesystem::path ListFilePath() const;

private:
    [[nodiscard]] Json::Value ReadList() const;
    [[nodiscard]] Json::Value ReadListForRewrite() const;
    // Keeps the whole list aside (".full") and writes its first kMaxProfiles
    // entries (the selected one among them), and tells the user.
    void TrimList(Json::Value& list) const;
    // A list of the profile files in the folder, written and reported, when
    // the list file is missing, damaged or empty but profile files exist.
    [[nodiscard]] std::optional<Json::Value> RebuildFromFolder(const JsonReadResult& read) const;
    bool WriteList(const Json::Value& list) const;
    [[nodiscard]] std::optional<std::filesystem::path> ProfileFile(const std::string& uuid) const;
    [[nodiscard]] std::string NewIdentifier(const Json::Value& list) const;
    // Appends {name, new identifier} to the list file and writes `document`
    // with those two members as the new profile file.
    std::optional<int> AppendProfile(const std::string& name, Json::Value document);

    int m_deviceKind;
    std::filesystem::path m_folder;
    std::filesystem::path m_defaultProfilePath;
    StoreClock m_clock;
    int m_selected = -1;
    std::string m_selectedUuid;
};

} // namespace holta::store
