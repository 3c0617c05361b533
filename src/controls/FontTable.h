#pragma once

#include <QFont>
#include <optional>
#include <vector>

namespace holta::controls {

// The skin's numbered fonts: layouts name a font by its index. Empty until the
// shell fills it; an index with no font means "the widget's own font".
void SetFontTable(std::vector<QFont> fonts);
std::optional<QFont> FontAt(int index);

} // namespace holta::controls
