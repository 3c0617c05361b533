#pragma once

#include <QSize>

namespace holta::shell {

// Window DPI values the layouts are made for.
inline constexpr int kAllowedDpis[] = {48, 72, 96, 120, 144, 168, 192};

// The value itself when it is one of kAllowedDpis, else 96.
int CheckedDpi(int dpi);

// The nearest allowed DPI to a screen's scale (1.0 = 96 DPI).
int DpiForScale(double devicePixelRatio);

// Size of the fitted main window in logical pixels. Qt scales logical
// pixels to the screen, so the window DPI only reaches dialogs and pages.
inline constexpr QSize kFittedWindowSize{1180, 820};

} // namespace holta::shell
