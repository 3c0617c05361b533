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
// Held modifiers a key record cannot keep (the right Windows key with others).
inline constexpr const char* kModifiersDroppedKey = "keyset_modifiers_dropped_text";

} // namespace holta::editors
