/*
 * Builds the keyboard picture widget from the picture table. The constructor creates one button
 * per key or light item inside the select panel, then places them; placement runs again on every
 * resize. Placement computes a single scale in pixels per key unit that fits the board plus its
 * case margin into the widget, stores it with the case rectangle, and sizes each button and its
 * legend font from it. paintEvent draws only the case and plate behind the buttons from those
 * stored values, so nothing is drawn until a placement has produced a positive scale. LED colours
 * are handed to the buttons, followed by a single widget update.
 */
#include "devices/keyboard/KeyboardPicture.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "controls/PaintHelpers.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace holta::devices {

namespace {

using controls::CDeviceKeyButtonUI;

// The case reaches this far beyond the outermost items, in key units.
constexpr qreal kCaseMargin = 0.45;
// Space kept free between neighbouring caps, in key units per side.
constexpr qreal kCapGap = 0.05;
// Legend height as a share of the key pitch: single letters, digits and
// signs print larger than words, as on real caps.
constexpr qreal kLegendHeight = 0.24;
constexpr qreal kGlyphLegendHeight = 0.3;

// Each edge is rounded on its own instead of rounding the size, so caps whose edges meet in key
// units share one pixel edge. Width and height are kept at least 1 so that a tiny scale still
// gives a button. Example: left 10.4 and right 10.6 round to 10 and 11, giving width 1.
QRect SnapToPixels(const QRectF& r) {
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    const int right = static_cast<int>(std::lround(r.right()));
    const int bottom = static_cast<int>(std::lround(r.bottom()));
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

// The largest pixel size, up to the wanted one, at which the legend fits
// across the cap.
int LegendPixelSize(const QFont& base, const QString& legend, qreal wanted, qreal room) {
    QFont font = base;
    // Starts at the wanted size truncated, never below 6, and steps down one pixel until the
    // legend's advance fits `room`. Size 6 is returned even if it still does not fit. Example:
    // wanted 9.7 tries 9, 8 and 7, then ends at 6.
    int size = std::max(6, static_cast<int>(wanted));
    for (; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(legend) <= room) {
            break;
        }
    }
    return size;
}

} // namespace

KeyboardPicture::KeyboardPicture(QWidget* parent) : QWidget(parent), m_panel(new controls::CSelectPanelUI(this)) {
    m_panel->setObjectName(QStringLiteral("SelectPanel"));
    // Buttons must exist before PlaceButtons runs. Placing here uses the initial widget size;
    // resizeEvent places them again once the real size is known.
    CreateButtons();
    PlaceButtons();
}

void KeyboardPicture::CreateButtons() {
    const KeyboardPictureTable& table = KeyboardPictureLayout();
    for (std::size_t position = 0; position < table.size(); ++position) {
        const KeyboardPictureItem& item = table[position];
        // Positions of kind None get no button, so both m_keys and m_lights stay null there. A Key
        // item fills only m_keys and a Light item only m_lights, so no position has both.
        if (item.kind == KeyboardPictureItemKind::None) {
            continue;
        }
        auto* button = new CDeviceKeyButtonUI(m_panel);
        if (item.kind == KeyboardPictureItemKind::Key) {
            button->setObjectName(QStringLiteral("key_%1").arg(position));
            button->setText(item.legend);
            m_keys[position] = button;
        } else {
            button->setObjectName(QStringLiteral("light_%1").arg(position));
            m_lights[position] = button;
        }
    }
}

CDeviceKeyButtonUI* KeyboardPicture::KeyButton(std::size_t position) const {
    return position < m_keys.size() ? m_keys[position] : nullptr;
}

CDeviceKeyButtonUI* KeyboardPicture::LightButton(std::size_t position) const {
    return position < m_lights.size() ? m_lights[position] : nullptr;
}

void KeyboardPicture::SetLedColours(std::span<const quint32, kKeyboardPicturePositions> colours) {
    for (std::size_t position = 0; position < colours.size(); ++position) {
        // The low 24 bits hold red, green and blue, and the top byte holds brightness. Example:
        // 0xE60000FF gives rgb 0x0000FF and level 230, which is lit. 0x000000FF has level 0, so it
        // is unlit even though rgb is not black.
        const quint32 rgb = colours[position] & 0x00FFFFFFu;
        const int level = static_cast<int>(colours[position] >> 24);
        const bool lit = rgb != 0 && level != 0;
        // Whichever of the two buttons exists gets the colour; a null one is skipped.
        for (CDeviceKeyButtonUI* button : {m_keys[position], m_lights[position]}) {
            if (button != nullptr) {
                button->SetLight(rgb, level, lit);
            }
        }
    }
    // The buttons do not repaint on SetLight; one repaint covers the frame.
    update();
}

void KeyboardPicture::ApplyKeyNames(const std::function<QString(const QString& languageKey)>& text) {
    const KeyboardPictureTable& table = KeyboardPictureLayout();
    for (std::size_t position = 0; position < table.size(); ++position) {
        // Positions without a key button, or whose name key is empty (such as "Mode"), keep their
        // current tool tip.
        if (m_keys[position] != nullptr && !table[position].nameKey.isEmpty()) {
            m_keys[position]->setToolTip(text(table[position].nameKey));
        }
    }
}

QSize KeyboardPicture::sizeHint() const {
    return {1100, 380};
}

QSize KeyboardPicture::minimumSizeHint() const {
    return {360, 125};
}

void KeyboardPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void KeyboardPicture::PlaceButtons() {
    m_panel->setGeometry(rect());
    // The board extent in key units, plus the case margin on both sides. With the table's board of
    // 23.75 × 7.45 this is 24.65 × 8.35.
    const QSizeF units = KeyboardPictureBoardSize() + QSizeF(2 * kCaseMargin, 2 * kCaseMargin);
    const qreal available = 4.0; // pixels kept clear round the case
    // The smaller of the two ratios keeps the aspect ratio. At the 1100 × 380 size hint: (1100 −
    // 8) / 24.65 ≈ 44.3 and (380 − 8) / 8.35 ≈ 44.55, so width limits and the scale is about 44.3.
    // Clamping at 0 stops a widget narrower than 8 px from producing a negative scale; paintEvent
    // then draws nothing.
    const qreal scale = std::max(0.0, std::min((width() - 2 * available) / units.width(),
                                               (height() - 2 * available) / units.height()));
    m_scale = scale;
    const QSizeF caseSize = units * scale;
    // Centres the case, splitting the leftover space evenly on both sides.
    const QPointF caseOrigin((width() - caseSize.width()) / 2, (height() - caseSize.height()) / 2);
    m_board = QRectF(caseOrigin, caseSize);
    const QPointF origin = caseOrigin + QPointF(kCaseMargin, kCaseMargin) * scale;

    // At least one pixel, so caps stay apart even at very small scales.
    const qreal gap = std::max(1.0, kCapGap * scale);
    const KeyboardPictureTable& table = KeyboardPictureLayout();
    for (std::size_t position = 0; position < table.size(); ++position) {
        // Prefers the key button; a position never has both kinds.
        CDeviceKeyButtonUI* button = m_keys[position] != nullptr ? m_keys[position] : m_lights[position];
        if (button == nullptr) {
            continue;
        }
        const QRectF& u = table[position].units;
        // Every side is inset by `gap`, so two adjacent caps are separated by two gaps.
        const QRectF pixels(origin.x() + u.x() * scale + gap, origin.y() + u.y() * scale + gap,
                            u.width() * scale - 2 * gap, u.height() * scale - 2 * gap);
        button->setGeometry(SnapToPixels(pixels));
        if (!button->text().isEmpty()) {
            QFont font = button->font();
            // One-character legends use the larger glyph height. At scale 44.3 this is 0.3 × 44.3
            // ≈ 13.3, so the font starts at 13 px; word legends get 0.24 × 44.3 ≈ 10.6, starting
            // at 10 px. The room across the cap is the button width less 0.2 key units.
            const qreal wanted = (button->text().size() == 1 ? kGlyphLegendHeight : kLegendHeight) * scale;
            font.setPixelSize(LegendPixelSize(font, button->text(), wanted, button->width() - 0.2 * scale));
            button->setFont(font);
        }
    }
}

void KeyboardPicture::paintEvent(QPaintEvent* /*event*/) {
    // Holds before the first placement, or when the widget is too small to scale.
    if (m_scale <= 0.0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = m_scale;

    // A brushed dark case with a bevelled rim, then a sunken plate the caps
    // stand on; the accent shows only as a thin seam round the plate.
    const QRectF body = m_board.adjusted(0.5, 0.5, -0.5, -0.5);
    // The corner radius follows the scale, so the case keeps its shape at every size.
    const qreal caseRadius = 0.35 * s;
    QLinearGradient caseFill(body.topLeft(), body.bottomLeft());
    caseFill.setColorAt(0.0, controls::Mix(controls::theme::Raised(), controls::theme::Deep(), 0.35));
    caseFill.setColorAt(0.5, controls::Mix(controls::theme::Surface(), controls::theme::Deep(), 0.55));
    caseFill.setColorAt(1.0, controls::theme::Deep());
    painter.setPen(QPen(controls::Mix(controls::theme::Border(), controls::theme::Deep(), 0.3), 1.0));
    painter.setBrush(caseFill);
    painter.drawRoundedRect(body, caseRadius, caseRadius);

    // Top highlight along the rim.
    painter.setPen(QPen(controls::WithAlpha(QColor(Qt::white), 28), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Inset by 1 px with the radius reduced by 1, so the highlight stays concentric with the outer
    // rim.
    painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), caseRadius - 1, caseRadius - 1);

    // The plate spans the key rows, inside the light bars.
    const QPointF origin = m_board.topLeft() + QPointF(kCaseMargin, kCaseMargin) * s;
    const QSizeF board = KeyboardPictureBoardSize();
    // The plate extends 0.12 units past the key area at the left and right. It starts 0.42 units
    // below the board top and ends 0.42 units above its bottom, which clears the 0.3-unit light
    // bars along both edges.
    const QRectF plate(origin.x() - 0.12 * s, origin.y() + 0.42 * s, (board.width() + 0.24) * s,
                       (board.height() - 0.84) * s);
    QLinearGradient plateFill(plate.topLeft(), plate.bottomLeft());
    plateFill.setColorAt(0.0, controls::theme::Deep());
    plateFill.setColorAt(1.0, controls::Mix(controls::theme::Deep(), controls::theme::Surface(), 0.25));
    painter.setPen(QPen(controls::WithAlpha(controls::theme::Accent(), 60), 1.0));
    painter.setBrush(plateFill);
    painter.drawRoundedRect(plate, 0.15 * s, 0.15 * s);
}

} // namespace holta::devices
