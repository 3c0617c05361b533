/*
 * Turns a block of audio band levels into one keyboard lighting step in one of seven styles.
 * AudioStep takes and clears the levels, advances the hue counter and dispatches to a style. Five
 * styles build a grid of cells to light, and AudioPainter then fades, lights and paints it.
 * Intensities and hues live in the shared light state, so bars persist between steps and drain
 * from their far end once the level drops.
 */
#include "devices/effects/keyboard/KeyboardAudioLevels.h"
#include "devices/effects/keyboard/KeyboardEffects.h"
#include "devices/effects/keyboard/KeyboardFade.h"
#include "devices/effects/keyboard/KeyboardRipple.h"

#include <algorithm>

namespace holta::devices {
namespace {

using namespace kbgeometry;

enum AudioStyle : std::uint8_t {
    ColumnMeter = 0,
    MiddleBars = 1,
    BeatRipples = 2,
    Rings = 3,
    FallingPeaks = 4,
    RowBars = 5,
    AlternatingRowBars = 6,
};
constexpr std::uint8_t kTopStyle = AlternatingRowBars;

constexpr std::uint8_t kDark = 10;    // below this a cell shows the background
constexpr std::uint8_t kPeakDark = 5; // a peak falls once the cell above it is below this
constexpr std::uint8_t kRippleHueStride = 9;
constexpr std::uint8_t kRingHueStride = 9;
constexpr int kMiddleLeftEnd = 8;
constexpr int kMiddleRightStart = 9;
constexpr std::array<std::size_t, 6> kRowBarGroups{2, 3, 3, 4, 5, 7};
constexpr std::array<std::size_t, 6> kAlternatingGroups{2, 2, 3, 4, 5, 5};

using Cells = std::array<std::array<bool, kRows>, kColumns>;
using Levels = std::array<std::int32_t, kAudioBands>;

// The neighbour a cell waits for before it fades: the next cell towards the
// far end of its bar. Cells at that edge of the grid always fade.
enum class FadeFrom : std::uint8_t { Top, Left, Right, OuterEnds, AlternatingRows };

struct Neighbour {
    bool m_edge = false;
    int m_led = kNoLed;
};

// OuterEnds splits at column 8: columns 0..8 wait on their left neighbour and the rest wait on
// their right, matching middle bars that grow outward from the centre. AlternatingRows makes odd
// rows wait on the right and even rows on the left.
Neighbour FarNeighbour(FadeFrom from, std::size_t c, std::size_t r) {
    const auto left = [&] { return c == 0 ? Neighbour{true, kNoLed} : Neighbour{false, LedAt(c - 1, r)}; };
    const auto right = [&] {
        return c + 1 >= kColumns ? Neighbour{true, kNoLed} : Neighbour{false, LedAt(c + 1, r)};
    };
    switch (from) {
    case FadeFrom::Top:
        return r == 0 ? Neighbour{true, kNoLed} : Neighbour{false, LedAt(c, r - 1)};
    case FadeFrom::Left:
        return left();
    case FadeFrom::Right:
        return right();
    case FadeFrom::OuterEnds:
        return static_cast<int>(c) <= kMiddleLeftEnd ? left() : right();
    default:
        return r % 2 == 1 ? right() : left();
    }
}

// Bands summed in consecutive groups, each sum divided by 3.
template <std::size_t N>
std::array<std::int32_t, N> Grouped(const Levels& levels, const std::array<std::size_t, N>& sizes) {
    std::array<std::int32_t, N> out{};
    std::size_t band = 0;
    for (std::size_t g = 0; g < N; ++g) {
        std::int64_t sum = 0;
        // Bands are taken in order, and once they run out a group simply sums fewer. Sizes 2 then
        // 3 give (b0+b1)/3 and (b2+b3+b4)/3.
        for (std::size_t i = 0; i < sizes[g] && band < levels.size(); ++i, ++band) {
            sum += levels[band];
        }
        out[g] = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum / 3, INT32_MIN, INT32_MAX));
    }
    return out;
}

// Lights columns first..last (inclusive) of a row; out-of-grid ends are cut.
void LightRun(Cells& lit, std::size_t row, std::int64_t first, std::int64_t last) {
    // Clamping in 64 bits lets callers pass negative starts or ends past the grid. A start beyond
    // the end lights nothing.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(kColumns) - 1);
    for (std::int64_t c = first; c <= last; ++c) {
        lit[static_cast<std::size_t>(c)][row] = true;
    }
}

class AudioPainter {
public:
    explicit AudioPainter(KeyboardEffectState& s) : m_s(s), m_level(s.Level()) {}

    void Fade(FadeFrom from, std::uint8_t darkBelow, std::uint8_t effect) {
        // Decisions read the intensities from before this pass, so no cell sees a neighbour
        // already faded in it, and the scan order does not matter.
        const auto before = m_s.m_light.m_intensity;
        for (std::size_t c = 0; c < kColumns; ++c) {
            for (std::size_t r = 0; r < kRows; ++r) {
                const int led = LedAt(c, r);
                if (led == kNoLed) {
                    continue;
                }
                const Neighbour n = FarNeighbour(from, c, r);
                // A cell fades only when its far neighbour is past the edge, missing or below
                // darkBelow. A bar therefore drains from its far end inward, one cell at a time.
                if (n.m_edge || n.m_led == kNoLed || before[static_cast<std::size_t>(n.m_led)] < darkBelow) {
                    auto& value = m_s.m_light.m_intensity[static_cast<std::size_t>(led)];
                    value = KeyFade(value, effect);
                }
            }
        }
    }

    // Lit cells jump to full intensity and take their column's hue.
    void Light(const Cells& lit, const std::array<std::uint8_t, kColumns>& hues) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            for (std::size_t r = 0; r < kRows; ++r) {
                const int led = LedAt(c, r);
                if (lit[c][r] && led != kNoLed) {
                    m_s.m_light.m_intensity[static_cast<std::size_t>(led)] = 255;
                    m_s.m_light.m_hue[static_cast<std::size_t>(led)] = hues[c];
                }
            }
        }
    }

    // A cell still glowing shows its bar colour, a dark one the background.
    void Paint(int led, Rgb bar) {
        if (led == kNoLed) {
            return;
        }
        const std::uint8_t value = m_s.m_light.m_intensity[static_cast<std::size_t>(led)];
        // Dark cells take the background at the full level, not scaled by intensity.
        if (value >= kDark) {
            m_s.Put(led, bar, Scaled(m_level, value));
        } else {
            const auto& a = m_s.m_audioLight;
            m_s.Put(led, Rgb{a.bkRed, a.bkGreen, a.bkBlue}, m_level);
        }
    }

    [[nodiscard]] Rgb BarColour(std::uint8_t hue) const {
        const auto& a = m_s.m_audioLight;
        return a.sevenColor != 0 ? Wheel(hue) : Rgb{a.fgRed, a.fgGreen, a.fgBlue};
    }

    // Every grid cell in its own hue.
    void PaintGrid() {
        for (std::size_t c = 0; c < kColumns; ++c) {
            for (std::size_t r = 0; r < kRows; ++r) {
                const int led = LedAt(c, r);
                if (led != kNoLed) {
                    Paint(led, BarColour(m_s.m_light.m_hue[static_cast<std::size_t>(led)]));
                }
            }
        }
    }

    // Every grid cell in its column's running hue.
    void PaintGrid(const std::array<std::uint8_t, kColumns>& hues) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            for (std::size_t r = 0; r < kRows; ++r) {
                Paint(LedAt(c, r), BarColour(hues[c]));
            }
        }
    }

private:
    KeyboardEffectState& m_s;
    std::uint8_t m_level;
};

// Column c gets (start + stride × c) mod 192. With start 190 and stride 10, that is 190, 8, 18 and
// so on.
std::array<std::uint8_t, kColumns> ColumnHues(std::uint8_t start, std::size_t stride) {
    std::array<std::uint8_t, kColumns> hues{};
    for (std::size_t c = 0; c < kColumns; ++c) {
        hues[c] = static_cast<std::uint8_t>((start + stride * c) % kWheelSize);
    }
    return hues;
}

void BarStyle(KeyboardEffectState& s, const Cells& lit, std::size_t hueStride, FadeFrom from) {
    AudioPainter painter(s);
    // Fading runs before lighting, so cells lit on this step stay at 255 while cells no longer lit
    // start to drain.
    painter.Fade(from, kDark, kAudioEffect);
    const auto hues = ColumnHues(s.m_light.m_step, hueStride);
    painter.Light(lit, hues);
    painter.PaintGrid(hues);
}

void ColumnMeterStyle(KeyboardEffectState& s, const Levels& levels) {
    Cells lit{};
    for (std::size_t c = 0; c < kColumns; ++c) {
        // Rows with index k or more are lit. Quietness -100 gives k = 0 and lights the whole
        // column; 200 gives k = 3.
        const std::int64_t k = (Quietness(levels[c]) + 100) * 6 / 600;
        for (std::size_t r = 0; r < kRows; ++r) {
            lit[c][r] = static_cast<std::int64_t>(r) >= k;
        }
    }
    BarStyle(s, lit, 10, FadeFrom::Top);
}

void MiddleBarsStyle(KeyboardEffectState& s, const Levels& levels) {
    auto& offset = s.m_phase;
    // The left bars read bands from an offset that moves one band per step in the effect's
    // direction. The right bars always read the same bands.
    offset = StepCounter(s.m_light.m_direction, kAudioBands, offset, 1);
    Cells lit{};
    for (std::size_t r = 0; r < kRows; ++r) {
        // The offset runs to 24 and the rows add up to 15 more: wrap inside the bands.
        const std::int64_t left = (Quietness(levels[(offset + 3 * r) % kAudioBands]) + 100) * 12 / 600;
        const std::int64_t right = (Quietness(levels[1 + 2 * r]) + 100) * 12 / 600;
        // Left bars run from column left to 8 and right bars from 9 to 21-right. Quietness -100
        // gives 0, filling 0..8 and 9..21; a left value beyond 8 lights nothing.
        LightRun(lit, r, left, kMiddleLeftEnd);
        LightRun(lit, r, kMiddleRightStart, 21 - right);
    }
    BarStyle(s, lit, 7, FadeFrom::OuterEnds);
}

void BeatRipplesStyle(KeyboardEffectState& s) {
    // The ripple step runs first. Every grid cell is then faded and its stored hue moved 9 along
    // the wheel; % 192 brings any out-of-range hue back first. This style does not read the
    // levels.
    LightAndMoveRipple{}(s);
    AudioPainter painter(s);
    for (std::size_t c = 0; c < kColumns; ++c) {
        for (std::size_t r = 0; r < kRows; ++r) {
            const int led = LedAt(c, r);
            if (led == kNoLed) {
                continue;
            }
            const auto i = static_cast<std::size_t>(led);
            s.m_light.m_intensity[i] = KeyFade(s.m_light.m_intensity[i], kAudioEffect);
            s.m_light.m_hue[i] = StepCounter(s.m_light.m_direction, kWheelSize,
                                             s.m_light.m_hue[i] % kWheelSize, kRippleHueStride);
        }
    }
    painter.PaintGrid();
}

void RingsStyle(KeyboardEffectState& s, const Levels& levels) {
    // m runs 0..20 from the clamped mean quietness; 300 gives 10. The counter moves m hues per
    // step, so m = 0 freezes the colours. Rings below 20-m are held at full, so m = 10 keeps rings
    // 0..9 lit while the rest fade.
    const auto m =
        static_cast<std::uint8_t>(std::clamp<std::int64_t>(MeanQuietness(levels), 0, 600) * 20 / 600);
    auto& counter = s.m_light.m_step;
    counter = StepCounter(s.m_light.m_direction, kWheelSize, counter % kWheelSize, m);
    AudioPainter painter(s);
    for (std::size_t ring = 0; ring < kRingCount; ++ring) {
        const auto hue = static_cast<std::uint8_t>((counter + kRingHueStride * ring) % kWheelSize);
        const bool lit = static_cast<int>(ring) < 20 - m;
        for (const int led : kRings[ring]) {
            if (led == kNoLed) {
                continue;
            }
            auto& value = s.m_light.m_intensity[static_cast<std::size_t>(led)];
            value = lit ? 255 : KeyFade(value, 0);
            // Rings paint straight from the wheel, so the fixed foreground colour does not apply
            // here.
            painter.Paint(led, Wheel(hue));
        }
    }
}

void FallingPeaksStyle(KeyboardEffectState& s, const Levels& levels) {
    AudioPainter painter(s);
    // Fading uses the lower threshold 5, so a cell fades only once the cell above it is nearly
    // out.
    painter.Fade(FadeFrom::Top, kPeakDark, kAudioEffect);
    const auto hues = ColumnHues(s.m_light.m_step, 10);
    Cells lit{};
    for (std::size_t c = 0; c < kColumns; ++c) {
        const int bottom = LedAt(c, kRows - 1);
        // A column rearms when its bottom cell is missing or below kDark. A new peak goes to row k
        // only while the column is armed, then the column disarms until that happens again.
        if (bottom == kNoLed || s.m_light.m_intensity[static_cast<std::size_t>(bottom)] < kDark) {
            s.m_audio.m_peakArmed[c] = true;
        }
        const std::int64_t k = (Quietness(levels[c + 1]) + 100) * 6 / 600;
        if (s.m_audio.m_peakArmed[c] && k < static_cast<std::int64_t>(kRows) &&
            LedAt(c, static_cast<std::size_t>(k)) != kNoLed) {
            lit[c][static_cast<std::size_t>(k)] = true;
            s.m_audio.m_peakArmed[c] = false;
        }
    }
    painter.Light(lit, hues);
    // Per-LED hues keep each peak in the column hue it was lit with.
    painter.PaintGrid();
}

void RowBarsStyle(KeyboardEffectState& s, const Levels& levels) {
    const auto groups = Grouped(levels, kRowBarGroups);
    Cells lit{};
    for (std::size_t r = 0; r < kRows; ++r) {
        // Row r reads group kRows-1-r. Quietness 100 gives 23 - 7 = 16, lighting columns 0..16;
        // quietness -100 gives 23, cut at the grid's last column.
        const std::int64_t k = 23 - (Quietness(groups[kRows - 1 - r]) * 23 + 2300) / 600;
        LightRun(lit, r, 0, k);
    }
    BarStyle(s, lit, 3, FadeFrom::Right);
}

void AlternatingRowBarsStyle(KeyboardEffectState& s, const Levels& levels) {
    const auto groups = Grouped(levels, kAlternatingGroups);
    Cells lit{};
    for (std::size_t r = 0; r < kRows; ++r) {
        // Odd rows light from column 0 to 23-k and even rows from k to the last column, so
        // neighbouring bars grow from opposite sides. Quietness 300 gives k = 11.
        const std::int64_t k = Quietness(groups[r]) * 23 / 600;
        if (r % 2 == 1) {
            LightRun(lit, r, 0, 23 - k);
        } else {
            LightRun(lit, r, k, static_cast<std::int64_t>(kColumns) - 1);
        }
    }
    BarStyle(s, lit, 3, FadeFrom::AlternatingRows);
}

} // namespace

void AudioStep::operator()(KeyboardEffectState& s) const {
    // Each step takes the level block; without fresh levels the bars fall.
    const Levels levels = s.m_audio.m_levels;
    s.m_audio.m_levels.fill(0);
    // Any audio mode above 6 falls back to AlternatingRowBars.
    const auto style = std::min(s.m_audioLight.audioMode, kTopStyle);
    // Rings advances the counter by its own amount. Every other style moves it one hue, after %
    // 192 brings a stored value back into range.
    if (style != Rings) {
        s.m_light.m_step = StepCounter(s.m_light.m_direction, kWheelSize, s.m_light.m_step % kWheelSize, 1);
    }
    switch (style) {
    case ColumnMeter:
        ColumnMeterStyle(s, levels);
        break;
    case MiddleBars:
        MiddleBarsStyle(s, levels);
        break;
    case BeatRipples:
        BeatRipplesStyle(s);
        break;
    case Rings:
        RingsStyle(s, levels);
        break;
    case FallingPeaks:
        FallingPeaksStyle(s, levels);
        break;
    case RowBars:
        RowBarsStyle(s, levels);
        break;
    default:
        AlternatingRowBarsStyle(s, levels);
        break;
    }
}

} // namespace holta::devices
