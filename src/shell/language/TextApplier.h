#pragma once

#include <QString>

class QWidget;

namespace holta::shell {

class LanguageTexts;

// Whether a layout text is a language key rather than literal text: only
// letters, digits, '_' and '.', with at least one letter ("msg_confirm_text",
// "message_text_7"; not "255" or "Update failed!").
[[nodiscard]] bool LooksLikeTextKey(const QString& text);

// Names of the dynamic properties that remember a widget's language keys,
// so that a later language switch re-applies from the key, not from the
// text of the previous language.
inline constexpr const char* kTextKeyProperty = "textKey";
inline constexpr const char* kTitleKeyProperty = "titleKey";
inline constexpr const char* kPlaceholderKeyProperty = "placeholderKey";
inline constexpr const char* kToolTipKeyProperty = "toolTipKey";
inline constexpr const char* kWindowTitleKeyProperty = "windowTitleKey";
// Set (true) on widgets whose text is what it shows, never a language key
// (the legends of the device pictures' keys: "Z", "Tab").
inline constexpr const char* kFixedTextProperty = "fixedText";

// Gives every widget under `root` (root included) the texts of its keys: the
// text of labels and buttons, group box titles, edit placeholders, tool tips
// and window titles. A text that looks like a key is remembered as the key
// on first apply.
void ApplyTexts(QWidget* root, const LanguageTexts& texts);

// Sets a label's or button's text from `keyOrText`: a key is remembered and
// resolved, anything else is shown as it is and no key is remembered.
void BindText(QWidget* widget, const QString& keyOrText, const LanguageTexts& texts);

} // namespace holta::shell
