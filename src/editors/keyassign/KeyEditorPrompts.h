#pragma once

#include <QString>
#include <functional>

namespace holta::editors {

// The key editor's message boxes, shown by its window (confirm only). Texts
// are language keys that the window resolves. A missing callback shows
// nothing.
struct KeyEditorPrompts {
    std::function<void(const QString& messageKey)> inform;
    // The key's text is a format with one integer ("%d"), filled with `number`.
    std::function<void(const QString& messageKey, long long number)> informNumber;
};

// Language keys of the editor's messages.
inline constexpr const char* kKeySaveFailedKey = "message_text_7";
inline constexpr const char* kMacrosTooLargeKey = "message_text_16";

} // namespace holta::editors
