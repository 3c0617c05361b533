#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace holta::editors {

// What the profile panel needs from its window: questions, messages and file
// choices. The window shows its own dialogs; tests answer directly. Every
// text is a language key that the window resolves. A missing callback reads
// as "cancelled" (questions and files) or as nothing shown (messages).
struct ProfilePrompts {
    // True when the user confirms.
    std::function<bool(const QString& questionKey)> confirm;
    // A message with only a confirm button.
    std::function<void(const QString& messageKey)> inform;
    // The same with a detail in plain text under it (what is wrong with a
    // file, naming it); without it, `inform` shows the message alone.
    std::function<void(const QString& messageKey, const QString& detail)> informDetail;
    // A profile file to import (must exist); nothing when cancelled.
    std::function<std::optional<QString>()> chooseImportFile;
    // A file to export the selected profile to; nothing when cancelled.
    std::function<std::optional<QString>(const QString& suggestedName)> chooseExportFile;
};

// File filter of the profile file dialogs: display text, then pattern.
inline constexpr const char* kProfileFileFilter = "Profile Files(*.json)";
inline constexpr const char* kProfileFilePattern = "*.json";

} // namespace holta::editors
