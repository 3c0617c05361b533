#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace holta::app {

struct AppOptions {
    bool simulate = false;       // the built-in simulated devices instead of /dev/hidraw*
    QString screenshotDir;       // render the main views to PNG files there and exit
    bool help = false;
    std::optional<std::string> simState; // --sim-state FILE or "none"
};

// Parses the arguments after the program name; nothing on a usage error
// (then `error` says why).
std::optional<AppOptions> ParseAppOptions(const QStringList& args, QString& error);

const char* AppUsage();

} // namespace holta::app
