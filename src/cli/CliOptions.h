#pragma once

#include <optional>
#include <string>
#include <vector>

namespace holta::cli {

struct CliOptions {
    bool simulate = false;
    bool trace = false;
    bool verbose = false;
    bool help = false;
    std::optional<std::string> simState; // --sim-state FILE or "none"
    std::string command;                 // "list", "info", "settings", ...
    std::vector<std::string> arguments;  // what follows the command
};

// Parses argv (without argv[0]). On a usage error returns nothing and sets
// `error` to a one-line message.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);

const char* CliUsage();

} // namespace holta::cli
