#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace holta::editors {

// What the macro editor needs from its window: questions, messages and file
// choices. Every text is a language key the window resolves. A missing
// callback reads as "cancelled" (questions and files) or nothing shown.
struct MacroPrompts {
    // True when the user confirms.
    std::function<bool(const QString& questionKey)> confirm;
    // A message with only a confirm button.
    std::function<void(const QString& messageKey)> inform;
    // The same with a detail in plain text under it (what is wrong with a
    // file, naming it); without it, `inform` shows the message alone.
    std::function<void(const QString& messageKey, const QString& detail)> informDetail;
    // A macro file to import (must exist); nothing when cancelled.
    std::function<std::optional<QString>()> chooseImportFile;
    // Where to export the selected macro; nothing when cancelled.
    std::function<std::optional<QString>(const QString& suggestedName)> chooseExportFile;
};

// File filter of the macro file dialogs: display text, then pattern.
inline constexpr const char* kMacroFileFilter = "Macro Files(*.mac)";
inline constexpr const char* kMacroFilePattern = "*.mac";

} // namespace holta::editors
