/*
 * Draws a list of text/value items either as a pie with a colour legend or as a row of bars with
 * labels under them. Its looks are set by named attributes or setters, and each setter repaints.
 * Static functions do the layout from the area and the items, returning rectangles or angles, so
 * the paint functions only draw what they return. A fixed palette cycled by item index colours the
 * slices, legend squares and bars alike. Labels are drawn as plain elided text or as HTML, in a
 * font from the font table or else the widget's own.
 */
#include "controls/CChartViewUI.h"

#include "controls/FontTable.h"
#include "controls/PaintHelpers.h"
#include "controls/SkinImage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace holta::controls {

CChartViewUI::CChartViewUI(QWidget* parent) : QWidget(parent) {}

void CChartViewUI::AddItem(const QString& text, double value) {
    m_items.push_back({text, value});
    update();
}

void CChartViewUI::ClearItems() {
    m_items.clear();
    update();
}

void CChartViewUI::SetViewMode(Mode mode) {
    m_mode = mode;
    update();
}

QString CChartViewUI::View() const {
    // Only the two strings SetView accepts round-trip. Any other string leaves the mode as it was.
    return m_mode == Mode::Pie ? QStringLiteral("pie") : QStringLiteral("histpgram");
}

void CChartViewUI::SetView(const QString& view) {
    if (view == QLatin1String("pie")) {
        SetViewMode(Mode::Pie);
    } else if (view == QLatin1String("histpgram")) {
        SetViewMode(Mode::Histogram);
    }
}

void CChartViewUI::SetShadowImage(const QString& image) {
    m_shadowImage = image;
    update();
}
void CChartViewUI::SetShadowImageHeight(int height) {
    m_shadowHeight = height;
    update();
}
void CChartViewUI::SetPillarImage(const QString& image) {
    m_pillarImage = image;
    update();
}
void CChartViewUI::SetPillarImageWidth(int width) {
    m_pillarWidth = width;
    update();
}
void CChartViewUI::SetShowHtml(bool on) {
    m_showHtml = on;
    update();
}
void CChartViewUI::SetShowText(bool on) {
    m_showText = on;
    update();
}
void CChartViewUI::SetFontIndex(int index) {
    m_fontIndex = index;
    update();
}
void CChartViewUI::SetTextColour(const QColor& colour) {
    m_textColour = colour;
    update();
}

// Numeric attributes take QString::toInt's result, which is 0 for text that is not a number, and
// still count as known. "font" and "fontindex" both set the font index. Every name matched here
// returns true, whatever its value.
bool CChartViewUI::SetAttribute(const QString& name, const QString& value) {
    bool ok = false;
    if (name == QLatin1String("view")) {
        SetView(value);
    } else if (name == QLatin1String("shadowimage")) {
        SetShadowImage(value);
    } else if (name == QLatin1String("shadowimageheight")) {
        SetShadowImageHeight(value.toInt(&ok));
    } else if (name == QLatin1String("pillarimage")) {
        SetPillarImage(value);
    } else if (name == QLatin1String("pillarimagewidth")) {
        SetPillarImageWidth(value.toInt(&ok));
    } else if (name == QLatin1String("showhtml")) {
        // Only the exact text "true" turns it on; anything else turns it off.
        SetShowHtml(value == QLatin1String("true"));
    } else if (name == QLatin1String("showtext")) {
        SetShowText(value == QLatin1String("true"));
    } else if (name == QLatin1String("font") || name == QLatin1String("fontindex")) {
        SetFontIndex(value.toInt(&ok));
    } else {
        return false;
    }
    return true;
}

const std::array<QColor, 18>& CChartViewUI::SliceColours() {
    static const std::array<QColor, 18> colours{
        QColor(63, 150, 245),  QColor(255, 90, 1),    QColor(106, 244, 192), QColor(245, 234, 106),
        QColor(252, 123, 151), QColor(162, 245, 63),  QColor(157, 144, 252), QColor(210, 144, 252),
        QColor(127, 176, 203), QColor(244, 196, 113), QColor(162, 194, 133), QColor(189, 23, 23),
        QColor(189, 23, 179),  QColor(97, 23, 189),   QColor(23, 43, 189),   QColor(18, 136, 76),
        QColor(136, 121, 18),  QColor(136, 38, 18),
    };
    // Indexed modulo its size, so item 18 takes the first colour again.
    return colours;
}

// The pie is the largest square that fits the area less a 5-pixel margin and the legend column,
// centred in what remains. For example, 300×200 without text gives w 290, h 190, d 190, the pie at
// (55,5) and the legend from x 255. The legend block is centred vertically but starts no higher
// than 5 pixels below the top.
CChartViewUI::PieLayout CChartViewUI::LayOutPie(const QRect& area, int itemCount, bool showText) {
    const int textWidth = showText ? kLegendTextWidth : 0;
    const int w = area.width() - (textWidth + 10);
    const int h = area.height() - 10;
    const int d = std::min(w, h);
    PieLayout layout;
    // With no room, the layout is returned as default-constructed; PaintPie then finds its pie
    // empty and draws nothing.
    if (d <= 0) {
        return layout;
    }
    const int x = area.left() + (w - d) / 2 + 5;
    const int y = area.top() + (h - d) / 2 + 5;
    layout.pie = QRect(x, y, d, d);
    layout.legendX = x + d + 10;
    layout.firstRowTop =
        std::max(area.top() + (h - itemCount * kLegendSquare - itemCount * 4) / 2, area.top() + 5);
    return layout;
}

// Returns pairs of start and sweep in degrees, each slice starting where the one before ended. For
// example, values 1 and 3 give (0,90) and (90,270). A total that is zero, below zero or NaN gives
// no slices, while negative values inside a positive total give negative sweeps.
std::vector<std::pair<double, double>> CChartViewUI::SliceAngles(const std::vector<Item>& items) {
    std::vector<std::pair<double, double>> angles;
    const double total = std::accumulate(items.begin(), items.end(), 0.0,
                                         [](double sum, const Item& item) { return sum + item.value; });
    if (!(total > 0)) {
        return angles; // no share of nothing; and no division by zero
    }
    double start = 0;
    for (const Item& item : items) {
        const double sweep = item.value / total * 360.0;
        angles.emplace_back(start, sweep);
        start += sweep;
    }
    return angles;
}

std::vector<CChartViewUI::Bar> CChartViewUI::LayOutHistogram(const QRect& area,
                                                             const std::vector<Item>& items, int barWidth,
                                                             bool showText) {
    std::vector<Bar> bars;
    if (items.empty() || barWidth <= 0) {
        return bars;
    }
    const double largest = std::max_element(items.begin(), items.end(), [](const Item& a, const Item& b) {
                               return a.value < b.value;
                           })->value;
    const int band = showText ? kLabelBand : 0;
    const int chartHeight = area.height() - band;
    // For example, an area 400 wide with bars 20 wide gives a spacing of (400/20)*2 = 40, so bars
    // start at 40, 100 and 160 from the left. Each label spans its bar plus one spacing on each
    // side (100 pixels), so neighbouring labels overlap by 40.
    const int spacing = (area.width() / barWidth) * 2;
    const int baseline = area.top() + area.height() - band;
    int x = area.left() + spacing;
    for (const Item& item : items) {
        // Nothing to scale against when every value is zero or below: flat bars.
        const double share = largest > 0 ? std::trunc(chartHeight * item.value / largest) : 0.0;
        const int height =
            static_cast<int>(std::clamp(share, 0.0, static_cast<double>(std::max(chartHeight, 0))));
        bars.push_back({QRect(x, baseline - height, barWidth, height),
                        QRect(x - spacing, baseline, barWidth + 2 * spacing, band)});
        x += spacing + barWidth;
    }
    return bars;
}

QFont CChartViewUI::LabelFont() const {
    // Falls back to the widget's font when FontAt has no font for the index.
    return FontAt(m_fontIndex).value_or(font());
}

QColor CChartViewUI::LabelColour() const {
    // An invalid colour, such as the default, means the theme's text colour.
    return m_textColour.isValid() ? m_textColour : theme::Text();
}

void CChartViewUI::PaintLabel(QPainter& painter, const QRect& rect, const QString& text,
                              Qt::Alignment align) const {
    if (rect.isEmpty()) {
        return;
    }
    if (m_showHtml) {
        // The HTML is laid out at its natural size with no margin, centred vertically, centred
        // horizontally only for AlignHCenter, and clipped to the rectangle.
        QTextDocument document;
        document.setDefaultFont(LabelFont());
        document.setDocumentMargin(0);
        document.setHtml(text);
        const QSizeF size = document.size();
        qreal x = rect.left();
        if (align & Qt::AlignHCenter) {
            x += (rect.width() - size.width()) / 2;
        }
        const qreal y = rect.top() + (rect.height() - size.height()) / 2;
        painter.save();
        painter.setClipRect(rect);
        painter.translate(x, y);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, LabelColour());
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        return;
    }
    painter.setFont(LabelFont());
    painter.setPen(LabelColour());
    // Plain text is cut at the right with an ellipsis to fit the width, on one line.
    const QString shown = QFontMetrics(LabelFont()).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

void CChartViewUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_mode == Mode::Pie) {
        PaintPie(painter);
    } else {
        PaintHistogram(painter);
    }
}

void CChartViewUI::PaintPie(QPainter& painter) const {
    if (m_items.empty()) {
        return;
    }
    const PieLayout layout = LayOutPie(rect(), static_cast<int>(m_items.size()), m_showText);
    if (layout.pie.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Two translucent ellipses slightly larger than the pie are drawn under the slices as its
    // shadow and rim.
    painter.setBrush(QColor(30, 30, 30, 30));
    painter.drawEllipse(layout.pie.adjusted(-4, -4, 4, 4));
    painter.setBrush(QColor(100, 100, 100, 100));
    painter.drawEllipse(layout.pie.adjusted(-1, -1, 1, 1));
    const auto angles = SliceAngles(m_items);
    const auto& colours = SliceColours();
    for (std::size_t i = 0; i < angles.size(); ++i) {
        QPainterPath slice;
        slice.moveTo(QRectF(layout.pie).center());
        // Clockwise on screen: negative angles for Qt.
        slice.arcTo(layout.pie, -angles[i].first, -angles[i].second);
        slice.closeSubpath();
        painter.setBrush(colours[i % colours.size()]);
        painter.drawPath(slice);
    }
    painter.restore();
    if (!m_showText) {
        return;
    }
    // One legend row per item, even when the total gave no slices.
    int top = layout.firstRowTop;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const QRect square(layout.legendX, top, kLegendSquare, kLegendSquare);
        painter.fillRect(square, colours[i % colours.size()]);
        const int textLeft = square.right() + 1 + 5;
        // The text runs to the widget's right edge, with a width never below zero.
        PaintLabel(painter, QRect(textLeft, top, std::max(0, width() - textLeft), kLegendSquare),
                   m_items[i].text, Qt::AlignLeft);
        top += kLegendRowPitch;
    }
}

void CChartViewUI::PaintHistogram(QPainter& painter) {
    const int band = m_showText ? kLabelBand : 0;
    if (!m_shadowImage.isEmpty() && m_shadowHeight > 0) {
        // The shadow strip sits directly above the label band.
        const QRect shadow(0, height() - band - m_shadowHeight, width(), m_shadowHeight);
        if (!DrawImageString(painter, shadow, m_shadowImage)) {
            m_shadowImage.clear(); // a missing image is not looked for again
        }
    }
    // With no shadow image, or after one failed to draw, a faint one-pixel baseline is drawn in
    // the same place.
    if (m_shadowImage.isEmpty()) {
        painter.fillRect(QRect(0, height() - band - 1, width(), 1), WithAlpha(LabelColour(), 60));
    }
    const auto bars = LayOutHistogram(rect(), m_items, m_pillarWidth, m_showText);
    const auto& colours = SliceColours();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const QRect& bar = bars[i].bar;
        // The pillar image is tried first on every paint. The gradient is drawn only when there is
        // no pillar image or it failed to draw.
        if (!bar.isEmpty() && (m_pillarImage.isEmpty() || !DrawImageString(painter, bar, m_pillarImage))) {
            const QColor colour = colours[i % colours.size()];
            QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
            fill.setColorAt(0, colour.lighter(125));
            fill.setColorAt(1, colour.darker(115));
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            // The radius is at most 3 and at most a third of the bar width.
            const qreal radius = std::min(3.0, bar.width() / 3.0);
            QPainterPath path;
            // The rounded rect reaches one radius below the bar and is clipped to the bar, so only
            // the top corners show rounded.
            path.addRoundedRect(QRectF(bar).adjusted(0, 0, 0, radius), radius, radius);
            painter.setClipRect(bar);
            painter.drawPath(path);
            painter.restore();
        }
        if (m_showText) {
            // Labels are drawn for empty bars too.
            PaintLabel(painter, bars[i].label, m_items[i].text, Qt::AlignHCenter);
        }
    }
}

} // namespace holta::controls
