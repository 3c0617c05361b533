#pragma once

#include <QImage>

namespace holta::editors {

class CLightControlUI;

// The editor as it shows its page's record with `effect` selected instead of
// the record's own (nothing is sent; the page's record is shown again
// afterwards). The editor must be shown and have a page.
[[nodiscard]] QImage GrabLightEditorWithEffect(CLightControlUI& editor, int effect);

// The custom colour group editor: the keyboard's custom colour effect (20)
// with its group list, paint buttons and colours, cut to the effect column
// and the colour card.
[[nodiscard]] QImage GrabCustomGroupEditor(CLightControlUI& editor);

// Effect number of the keyboard's custom colour groups.
inline constexpr int kCustomColourEffect = 20;

} // namespace holta::editors
