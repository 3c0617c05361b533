#pragma once

#include <QString>

namespace holta::app {

// Adds every font file (.ttf, .otf) of `folder` to the application's fonts.
// A missing folder or a file that cannot be loaded is skipped silently.
// Returns how many were added.
int LoadApplicationFonts(const QString& folder);

} // namespace holta::app
