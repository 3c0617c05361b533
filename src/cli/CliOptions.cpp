/*
 * Parses holtactl's command line into CliOptions in one left-to-right pass, and supplies the usage
 * text. Before the command word, anything starting with '-' must be a known global option. After
 * it, only --simulate, --trace and --verbose are still taken as flags, and every other word goes
 * to the command's arguments. --sim-state is accepted in either form at any position. Cross-option
 * rules are checked once the whole line has been read.
 */
#include "cli/CliOptions.h"

namespace holta::cli {

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error) {
    CliOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --sim-state is handled first so both "--sim-state FILE" and "--sim-state=FILE" work
        // before or after the command; ++i consumes the value so it is never taken as the command
        // word.
        if (arg == "--sim-state" || arg.starts_with("--sim-state=")) {
            if (arg == "--sim-state" && i + 1 >= args.size()) {
                error = "--sim-state needs a file (or none)";
                return std::nullopt;
            }
            options.simState = arg == "--sim-state" ? args[++i] : arg.substr(std::string("--sim-state=").size());
            // An empty value such as "--sim-state=" is refused; "none" passes here as an ordinary
            // string.
            if (options.simState->empty()) {
                error = "--sim-state needs a file (or none)";
                return std::nullopt;
            }
            continue;
        }
        // Only options seen before the command word are checked against the global list, where an
        // unknown one is an error.
        if (options.command.empty() && !arg.empty() && arg[0] == '-') {
            if (arg == "--simulate") {
                options.simulate = true;
            } else if (arg == "--trace") {
                options.trace = true;
            } else if (arg == "--verbose" || arg == "-v") {
                options.verbose = true;
            } else if (arg == "--help" || arg == "-h") {
                options.help = true;
            } else {
                error = "unknown option " + arg;
                return std::nullopt;
            }
        } else if (options.command.empty()) {
            // The first word that is not an option becomes the command.
            options.command = arg;
        } else if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else {
            options.arguments.push_back(arg);
        }
    }
    // Checked after the loop, so order does not matter: "--sim-state x --simulate" is accepted.
    if (options.simState && !options.simulate) {
        error = "--sim-state is for --simulate";
        return std::nullopt;
    }
    // "--help" on its own passes with an empty command.
    if (options.command.empty() && !options.help) {
        error = "no command given";
        return std::nullopt;
    }
    return options;
}

const char* CliUsage() {
    return "usage: holtactl [--simulate [--sim-state FILE|none]] [--trace] COMMAND [ARGS]\n"
           "\n"
           "commands:\n"
           "  list             one line per connected interface slot:\n"
           "                   slot, kind, vid:pid, interface, collection, role\n"
           "  info SLOT        read the device (read-all) and print its information\n"
           "                   block and, for keyboards and mice, its key table\n"
           "  keys SLOT        the key table of a keyboard or mouse, decoded per position\n"
           "  settings SLOT    print the active onboard profile and its settings record\n"
           "  profile SLOT apply FILE.json\n"
           "                   download a keyboard profile file: keys, macros, settings, colours\n"
           "  macro SLOT FILE.mac\n"
           "                   write one macro file into macro slot 0 of a keyboard and\n"
           "                   print the size of the macro image\n"
           "  light SLOT MODE [--color RRGGBB] [--brightness 0-4] [--speed 0-4]\n"
           "                   set the light effect of a keyboard or mouse pad: the selected\n"
           "                   profile is changed and saved, the settings sent\n"
           "\n"
           "options:\n"
           "  --simulate       use the built-in simulated devices instead of /dev/hidraw*;\n"
           "                   their memory is kept between runs in\n"
           "                   $XDG_RUNTIME_DIR/holta-wvn52/sim-state\n"
           "  --sim-state FILE keep the simulated memory in FILE instead; none: factory memory\n"
           "  --trace          print every exchanged command frame to stderr\n"
           "  --verbose, -v    print the device link's diagnostics to stderr\n";
}

} // namespace holta::cli
