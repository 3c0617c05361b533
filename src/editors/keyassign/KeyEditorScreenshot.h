#pragma once

#include "editors/keyassign/CKeySetControlUI.h"

#include <QImage>
#include <QString>

namespace holta::editors {

// The editor as it shows `entry` (the editor must have a linked page).
[[nodiscard]] QImage GrabKeyEditor(CKeySetControlUI& editor, const store::KeyMapEntry& entry);

// Pictures of the editor on a keyboard key in two categories, written into
// `dir`: "key_editor_keyboard.png" (a key with a modifier) and
// "key_editor_macro.png" (a macro repeated a number of times). `text`
// resolves the language keys. False when a picture could not be written.
[[nodiscard]] bool RenderKeyEditorScreenshots(const QString& dir, const CKeySetControlUI::TextLookup& text);

} // namespace holta::editors
