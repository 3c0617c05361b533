#pragma once

#include "cli/CliSession.h"

#include <ostream>
#include <string>
#include <vector>

namespace holta::cli {

// holtactl profile SLOT apply FILE.json: loads a keyboard profile file and
// downloads it: macros and key table, settings record, per-key colours of its
// custom group. The profile file is only read.
int RunProfile(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace holta::cli
