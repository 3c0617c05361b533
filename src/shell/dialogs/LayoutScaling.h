#pragma once

class QWidget;

namespace holta::shell {

// Scales what a layout file fixes in pixels — minimum and maximum sizes of
// the widgets, margins and spacing of the layouts — by `scale` (window DPI /
// 96). The layout's own values are remembered on the first call, so calling
// again with another scale never compounds.
void ScaleLayoutGeometry(QWidget* root, double scale);

} // namespace holta::shell
