#pragma once

#include <QImage>
#include <QString>
#include <filesystem>
#include <functional>

namespace holta::editors {

// The macro editor over `userDeviceFolder` (which it fills): two macros, the
// second one recorded from a dozen key and button steps with measured
// delays, selected, with a step selected. `text` resolves language keys.
[[nodiscard]] QImage RenderMacroEditorScreenshot(const std::filesystem::path& userDeviceFolder,
                                                 const std::function<QString(const QString&)>& text);

} // namespace holta::editors
