#pragma once

#include <QString>

namespace holta::shell {

// Renders the message box, the colour dialog and the about window into
// "message_box.png", "palette_dialog.png" and "about_window.png" in `dir`,
// without running them modally. A file that cannot be written is logged.
void RenderDialogScreenshots(const QString& dir);

} // namespace holta::shell
