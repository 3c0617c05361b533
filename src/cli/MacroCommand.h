#pragma once

#include "cli/CliSession.h"

#include <ostream>
#include <string>
#include <vector>

namespace holta::cli {

// holtactl macro SLOT FILE.mac: writes the one macro of a macro file into
// macro slot 0 of a keyboard and prints the size of the macro area image.
// The macro file is only read.
int RunMacro(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace holta::cli
