#pragma once

#include "cli/CliSession.h"

#include <ostream>
#include <string>
#include <vector>

namespace holta::cli {

// holtactl light SLOT MODE [--color RRGGBB] [--brightness 0-4] [--speed 0-4]:
// sets the light effect of a keyboard or mouse pad as the lighting editor
// does: the selected profile's light record is patched, saved and the
// settings are written to the device's active onboard profile.
int RunLight(CliSession& session, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace holta::cli
