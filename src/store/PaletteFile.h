#pragma once

#include "store/DataFolders.h"

#include <array>
#include <cstdint>
#include <json/value.h>
#include <optional>
#include <string>

namespace holta::store {

inline constexpr std::size_t kPaletteSlots = 20;
inline constexpr std::string_view kPaletteFileName = "color_option_info.config";

// The palette dialog's preset colours and the user's saved colours. A slot
// whose colour is missing in the file is empty (the dialog keeps its own).
struct Palette {
    std::array<std::optional<std::uint32_t>, kPaletteSlots> presets{}; // ARGB
    int presetSelection = 0;
    std::array<std::optional<std::uint32_t>, kPaletteSlots> saved{};
    std::array<std::string, kPaletteSlots> savedUserData{}; // "1" when the slot holds a colour
    int savedSelection = 0;
};

// 8 uppercase hex digits of an ARGB value, e.g. FFFF0000 for opaque red.
[[nodiscard]] std::string FormatArgb(std::uint32_t argb);
// The leading hexadecimal digits of a "color" text; nothing when the member
// is not text.
[[nodiscard]] std::optional<std::uint32_t> ParseArgb(const Json::Value& color);

// "color_option_info.config" in the user data folder, first copied from the
// shipped one in the default data folder.
class CPaletteFile {
public:
    explicit CPaletteFile(DataFolders folders);

    // The user's palette; on first use (or when it cannot be read) the
    // shipped file is copied to the user's folder and used.
    [[nodiscard]] Palette Load() const;
    [[nodiscard]] bool SavePresets(const std::array<std::uint32_t, kPaletteSlots>& colours,
                                   int selection) const;
    [[nodiscard]] bool
    SaveSaved(const Palette& palette) const; // saved colours, their user data and selection

private:
    [[nodiscard]] Json::Value LoadDocument() const;

    DataFolders m_folders;
};

} // namespace holta::store
