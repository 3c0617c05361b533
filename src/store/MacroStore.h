#pragma once

#include "store/FileCheck.h"
#include "store/FileNames.h"
#include "store/MacroEvent.h"
#include "store/MacroImage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holta::store {

inline constexpr std::string_view kMacroListFileName = "macro.config";
// Read-only macro list of the mouse pad and headset pages (names only).
inline constexpr std::string_view kReadOnlyMacroListFileName = "tilmo_macro.config";
inline constexpr int kMacroFileVersion = 64;

struct MacroListEntry {
    std::string name; // "MacroName"
    std::string guid; // "Guid": the macro file is guid + ".mac"

    bool operator==(const MacroListEntry&) const = default;
};

// One "MacroName" per "MacroInfo" element of a macro list file, in order.
[[nodiscard]] std::vector<std::string> ReadMacroNames(const std::filesystem::path& listFile);

// The macros of one device kind: "macro.config" in the user device folder
// and one ".mac" file per macro. Macros are referred to by their position in
// the list, so deleting one renumbers those after it.
class CMacroStore {
public:
    explicit CMacroStore(std::filesystem::path userDeviceFolder, StoreClock clock = SystemStoreClock());

    [[nodiscard]] std::vector<MacroListEntry> Macros() const;
    [[nodiscard]] std::vector<std::string> MacroNames() const;
    [[nodiscard]] std::filesystem::path ListFilePath() const;
    // Nothing when `index` is outside the list or its "Guid" cannot name a
    // file in the folder.
    [[nodiscard]] std::optional<std::filesystem::path> MacroFilePath(int index) const;

    // Appends {"macro_<n>" (lowest free n), new identifier}. No macro file is
    // written until the first save. Returns the new index.
    [[nodiscard]] std::optional<int> NewMacro();
    // Writes the macro file with "MacroName", "Guid", "Events" and "Version".
    [[nodiscard]] bool SaveMacro(int index, const std::vector<MacroEvent>& events);
    [[nodiscard]] std::vector<MacroEvent> ReadMacroEvents(int index) const;
    [[nodiscard]] bool RenameMacro(int index, const std::string& name);
    [[nodiscard]] bool DeleteMacro(int index);
    [[nodiscard]] bool ExportMacro(int index, const std::filesystem::path& destination) const;
    // A new macro whose file is a byte-for-byte copy of `source`, once the
    // file passes CheckMacroFile; a refused file changes nothing. `check`
    // (when given) receives the verdict: the problem or the warnings.
    [[nodiscard]] std::optional<int> ImportMacro(const std::filesystem::path& source, FileCheck* check = nullptr);

    // The device image of the macros `numbers` (in device slot order). A
    // number outside the list, or a missing, unreadable or refused macro file
    // (see CheckMacroDocument), gives an empty block. `areaSize` is the device's macro area in bytes.
    [[nodiscard]] MacroImage BuildMacroImage(const std::vector<int>& numbers, std::size_t areaSize) const;

private:
    // The list; when it is missing, empty or damaged while macro files exist,
    // a list of those files (the damaged one kept aside), written and reported.
    [[nodiscard]] Json::Value ReadList() const;
    // As ReadList, for a change that rewrites the list: a damaged list with
    // no macro files to rebuild from is kept aside first.
    [[nodiscard]] Json::Value ReadListForChange() const;
    [[nodiscard]] std::optional<std::filesystem::path> FileOf(const std::string& guid) const;
    // Adds a new entry to `list` (in memory) and returns its identifier.
    std::string AppendMacro(Json::Value& list) const;

    std::filesystem::path m_folder;
    StoreClock m_clock;
};

} // namespace holta::store
