/*
 * Keeps 500 sample levels and paints them as one-pixel bars on every second column, scaled so
 * kFullLevel fills the height. The label's own painting is drawn over the bars.
 */
#include "controls/CAudioRecordUI.h"

#include "controls/PaintHelpers.h"

#include <QPainter>
#include <algorithm>

namespace holta::controls {

CAudioRecordUI::CAudioRecordUI(QWidget* parent) : QLabel(parent) {
    // A gentle ramp until real samples arrive.
    for (int i = 0; i < 256; ++i) {
        // Only the first 256 of the 500 entries get the ramp; the rest stay 0.
        m_levels[static_cast<std::size_t>(i)] = i;
    }
}

qint32 CAudioRecordUI::Level(int index) const {
    return index >= 0 && index < kSampleCount ? m_levels[static_cast<std::size_t>(index)] : 0;
}

void CAudioRecordUI::SetLevel(int index, qint32 level) {
    if (index >= 0 && index < kSampleCount) {
        m_levels[static_cast<std::size_t>(index)] = level;
        update();
    }
}

void CAudioRecordUI::SetLevels(std::span<const qint32> levels) {
    // A shorter input leaves the later levels as they were.
    const std::size_t n = std::min(levels.size(), m_levels.size());
    std::copy_n(levels.begin(), n, m_levels.begin());
    update();
}

std::vector<QRect> CAudioRecordUI::BarRects(const QRect& area, std::span<const qint32> levels) {
    std::vector<QRect> bars;
    const qint64 h = area.height();
    const int bottom = area.top() + area.height() - 1;
    // Stops at the first sample whose column 2*i falls beyond the width; for example, width 10
    // gives 5 bars.
    for (int i = 0; i < kSampleCount && static_cast<std::size_t>(i) < levels.size() && 2 * i < area.width();
         ++i) {
        // 64-bit, so that a loud sample cannot overflow; the bar stays inside the strip.
        const qint64 level = levels[static_cast<std::size_t>(i)];
        // For example, with height 100 and top 0, level 4096 gives top 50 and a 50-pixel bar.
        // Level 0 or below gives top 100, an empty bar, and 16384 clamps to top 0.
        const qint64 top =
            std::clamp<qint64>(area.top() + (h - level * h / kFullLevel), area.top(), bottom + 1);
        const int x = area.left() + 2 * i;
        bars.emplace_back(x, static_cast<int>(top), 1, bottom + 1 - static_cast<int>(top));
    }
    return bars;
}

std::vector<QRect> CAudioRecordUI::BarRects() const {
    return BarRects(contentsRect(), m_levels);
}

void CAudioRecordUI::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), theme::Deep());
        const QColor ink = theme::Accent();
        for (const QRect& bar : BarRects()) {
            if (!bar.isEmpty()) {
                painter.fillRect(bar, ink);
            }
        }
    }
    QLabel::paintEvent(event);
}

} // namespace holta::controls
