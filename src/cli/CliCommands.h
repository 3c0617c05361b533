#pragma once

#include "cli/CliSession.h"

#include <ostream>
#include <string>
#include <vector>

namespace holta::cli {

// Exit codes of holtactl.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // device not connected, command failed
inline constexpr int kExitUsage = 2;     // bad arguments, unknown slot

// The page serving the slot named by the single argument, with its channel
// connected; on failure prints the error and sets `exitCode`.
link::DevicePageRecord* ConnectedPage(CliSession& session, const std::vector<std::string>& args, std::ostream& err,
                                      int& exitCode, link::DeviceInterfaceInfo& slotInfo);

// The same for a command that only keyboards have: a page of another kind
// is refused with "<command> is available for keyboards only" and kExitFailure.
link::DevicePageRecord* ConnectedKeyboard(CliSession& session, const std::string& slotArgument, const char* command,
                                          std::ostream& err, int& exitCode);

int RunList(CliSession& session, std::ostream& out, std::ostream& err);
int RunInfo(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunKeys(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSettings(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace holta::cli
