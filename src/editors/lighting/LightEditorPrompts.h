#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace holta::editors {

// What the lighting editor needs from its window. A missing callback reads
// as "cancelled" (colours) or as showing the key itself (texts).
struct LightEditorPrompts {
    // The palette dialog, opened on `initial`; nothing when cancelled.
    std::function<std::optional<QColor>(QColor initial)> pickColour;
    // The text of a language key in the current language.
    std::function<QString(const QString& key)> text;
};

} // namespace holta::editors
