#pragma once

#include <QString>

#include <functional>

namespace holta::app {

class Application;

// Renders the main views to PNG files in `dir` once the window has been
// shown: the window with its devices, the window with the no-device banner
// (simulated devices are unplugged for it), the tray menu and the dialogs.
// Calls `done` with the exit code when finished.
void TakeScreenshots(Application& app, const QString& dir, std::function<void(int exitCode)> done);

// Dialog pictures, provided by the dialogs; may be left unset.
using DialogScreenshotRenderer = std::function<bool(const QString& dir)>;
void SetDialogScreenshotRenderer(DialogScreenshotRenderer renderer);

} // namespace holta::app
