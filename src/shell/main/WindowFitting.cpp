/*
 * Maps a requested or screen-derived DPI onto the fixed set of layout DPIs, falling back to 96.
 */
#include "shell/main/WindowFitting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace holta::shell {

int CheckedDpi(int dpi) {
    return std::find(std::begin(kAllowedDpis), std::end(kAllowedDpis), dpi) != std::end(kAllowedDpis) ? dpi : 96;
}

int DpiForScale(double devicePixelRatio) {
    // Non-positive ratios count as 1.0. Example: 1.25 gives 120; 1.1 gives 105.6, which is nearer
    // 96 than 120; a tie keeps the earlier best, so 108 stays 96.
    const double wanted = 96.0 * (devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    int best = 96;
    for (int dpi : kAllowedDpis) {
        if (std::abs(dpi - wanted) < std::abs(best - wanted)) {
            best = dpi;
        }
    }
    return best;
}

} // namespace holta::shell
