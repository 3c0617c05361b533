/*
 * Reads and writes the palette dialog's colour choices, kept under "coloroptioninfo" in a JSON
 * document. Every load and save goes through LoadDocument, which prefers the user's copy and
 * otherwise reads the shipped default and copies it into the user folder. Each save re-reads the
 * whole document, overwrites only its own members (the presets or the saved colours, plus that
 * group's selection) and writes it all back, so members it does not touch survive. Colours are
 * stored as eight-digit hexadecimal text and parsed back loosely.
 */
#include "store/PaletteFile.h"

#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"

#include <cstdio>
#include <utility>

namespace holta::store {

namespace {

constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPresets = "palletDialogcoloroption";
constexpr const char* kPresetSelection = "palletDialogcoloroption_selectitem";
constexpr const char* kSaved = "palletDialogcollectcoloroption";
constexpr const char* kSavedSelection = "palletDialogcollectcoloroption_selectitem";

// Value 0 to 15 of one hexadecimal digit in either letter case, -1 for anything else; the -1 is
// what ends ParseArgb's digit loop.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string FormatArgb(std::uint32_t argb) {
    char text[9];
    // Nine bytes hold eight digits plus the terminator; "%08X" pads on the left, so 0x00FF0000
    // becomes "00FF0000".
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(argb));
    return text;
}

// Skips leading spaces and tabs and an optional "0x" or "0X", then reads hex digits up to the
// first other character: " 0xff00ff00z" gives 0xFF00FF00. Only a non-text member gives nothing; a
// text without digits gives 0.
std::optional<std::uint32_t> ParseArgb(const Json::Value& color) {
    if (!color.isString()) {
        return std::nullopt;
    }
    const std::string text = color.asString();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    if (text.size() >= i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        i += 2;
    }
    // A 64-bit sum clamped after every digit cannot overflow, since at most 0xFFFFFFFF × 16 + 15
    // is reached; "1FFFFFFFF" gives FFFFFFFF.
    std::uint64_t value = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        value = value * 16 + static_cast<std::uint64_t>(HexDigit(text[i]));
        if (value > 0xFFFFFFFFULL) {
            value = 0xFFFFFFFFULL; // saturate like strtoul
        }
    }
    return static_cast<std::uint32_t>(value);
}

CPaletteFile::CPaletteFile(DataFolders folders) : m_folders(std::move(folders)) {}

Json::Value CPaletteFile::LoadDocument() const {
    const auto userFile = m_folders.UserDataFile(kPaletteFileName);
    Json::Value document = ReadJsonFileForRewrite(userFile);
    // A null result from the user's copy means the shipped default is used instead.
    if (document.isNull()) {
        document = ReadJsonFile(m_folders.DefaultDataFile(kPaletteFileName));
        // The copy is written only when the default was read and the user folder exists or could
        // be made; the document is returned either way.
        if (!document.isNull() && m_folders.EnsureUserDataFolder()) {
            (void)WriteJsonFile(userFile, document); // copied again next time if this fails
        }
    }
    return document;
}

Palette CPaletteFile::Load() const {
    const Json::Value document = LoadDocument();
    const Json::Value& root = json::Get(document, kRoot);
    Palette palette;
    const Json::Value& presets = json::Get(root, kPresets);
    const Json::Value& saved = json::Get(root, kSaved);
    // All kPaletteSlots slots are filled; a slot whose "color" is not text stays empty.
    for (Json::ArrayIndex n = 0; n < kPaletteSlots; ++n) {
        palette.presets[n] = ParseArgb(json::Get(json::At(presets, n), "color"));
        palette.saved[n] = ParseArgb(json::Get(json::At(saved, n), "color"));
        palette.savedUserData[n] = json::ToText(json::Get(json::At(saved, n), "UserData"));
    }
    palette.presetSelection = json::ToInt32(json::Get(root, kPresetSelection));
    palette.savedSelection = json::ToInt32(json::Get(root, kSavedSelection));
    return palette;
}

bool CPaletteFile::SavePresets(const std::array<std::uint32_t, kPaletteSlots>& colours, int selection) const {
    Json::Value document = LoadDocument();
    Json::Value& root = json::Member(document, kRoot);
    Json::Value& presets = json::Member(root, kPresets);
    // Only "color" is assigned in each preset element; the element's other members are kept as
    // read.
    for (Json::ArrayIndex n = 0; n < kPaletteSlots; ++n) {
        json::Member(json::Element(presets, n), "color") = FormatArgb(colours[n]);
    }
    root[kPresetSelection] = selection;
    // When the folder cannot be made, nothing is written and false is returned.
    return m_folders.EnsureUserDataFolder() &&
           WriteJsonFile(m_folders.UserDataFile(kPaletteFileName), document);
}

bool CPaletteFile::SaveSaved(const Palette& palette) const {
    Json::Value document = LoadDocument();
    Json::Value& root = json::Member(document, kRoot);
    Json::Value& saved = json::Member(root, kSaved);
    for (Json::ArrayIndex n = 0; n < kPaletteSlots; ++n) {
        // An empty saved slot is written as "00000000" through value_or(0), beside its user data.
        Json::Value& slot = json::MakeObject(json::Element(saved, n));
        slot["color"] = FormatArgb(palette.saved[n].value_or(0));
        slot["UserData"] = palette.savedUserData[n];
    }
    root[kSavedSelection] = palette.savedSelection;
    return m_folders.EnsureUserDataFolder() &&
           WriteJsonFile(m_folders.UserDataFile(kPaletteFileName), document);
}

} // namespace holta::store
