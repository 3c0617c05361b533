#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holta::store {

inline constexpr std::string_view kLanguageListFileName = "Language.config";

// One entry of "Language.config"; its position in the list is the language index.
struct LanguageEntry {
    std::int32_t id = 0; // "Language_ID": what the stored language setting holds
    std::string name;    // "Language_name": locale name for the resource manager
    std::string file;    // "Language_file": language text file to load
    std::string text;    // "Language_text": shown in the language list

    bool operator==(const LanguageEntry&) const = default;
};

// The shipped language list; empty when it is missing or unreadable.
[[nodiscard]] std::vector<LanguageEntry> ReadLanguageList(const std::filesystem::path& file);

// Index of the first entry with `id`; 0 when there is none.
[[nodiscard]] int LanguageIndexOf(const std::vector<LanguageEntry>& languages,
                                  std::optional<std::int32_t> id);

// The per-user language choice: key "LANGUAGE" in section [General] of
// "HOLTA-wvn52.ini" in the user config folder (the layout QSettings uses, so
// the UI may read the same file).
class CLanguageSetting {
public:
    explicit CLanguageSetting(std::filesystem::path userConfigFolder);

    [[nodiscard]] std::optional<std::int32_t> ReadLanguageId() const;
    // Stores `id`, keeping every other line of the file.
    [[nodiscard]] bool StoreLanguageId(std::int32_t id) const;
    [[nodiscard]] std::filesystem::path FilePath() const;

private:
    std::filesystem::path m_folder;
};

} // namespace holta::store
