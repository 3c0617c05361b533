/*
 * Turns the command-line arguments into an AppOptions value by walking them left to right, where a
 * flag that takes a value consumes the argument after it. The first unknown argument or missing
 * value ends parsing: the message goes into error and no options are returned. Once every argument
 * is read, a simulator state file given without the simulator is refused. AppUsage returns the
 * help text that describes these flags.
 */
#include "app/AppOptions.h"

namespace holta::app {

std::optional<AppOptions> ParseAppOptions(const QStringList& args, QString& error) {
    AppOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--simulate")) {
            options.simulate = true;
        } else if (arg == QLatin1String("--screenshot")) {
            // An empty folder argument is accepted here, unlike with --sim-state.
            if (i + 1 >= args.size()) {
                error = QStringLiteral("--screenshot needs a folder");
                return std::nullopt;
            }
            options.screenshotDir = args[++i];
        } else if (arg == QLatin1String("--sim-state")) {
            // The value is stored as given, so "none" passes through as a string.
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                error = QStringLiteral("--sim-state needs a file (or none)");
                return std::nullopt;
            }
            options.simState = args[++i].toStdString();
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Only a flag: later arguments are still checked, and an unknown one after --help
            // still fails.
            options.help = true;
        } else {
            error = QStringLiteral("unknown argument ") + arg;
            return std::nullopt;
        }
    }
    // The check runs after the loop, so --sim-state may come before --simulate.
    if (options.simState && !options.simulate) {
        error = QStringLiteral("--sim-state is for --simulate");
        return std::nullopt;
    }
    return options;
}

const char* AppUsage() {
    return "usage: holta-wvn52 [--simulate [--sim-state FILE|none]] [--screenshot DIR]\n"
           "\n"
           "  --simulate        use the built-in simulated devices instead of /dev/hidraw*;\n"
           "                    their memory is kept in $XDG_RUNTIME_DIR/holta-wvn52/sim-state\n"
           "  --sim-state FILE  keep the simulated memory in FILE instead; none: factory memory\n"
           "  --screenshot DIR  render the main views to PNG files in DIR and exit\n";
}

} // namespace holta::app
