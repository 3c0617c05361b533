/*
 * An ImageButton that can pulse. StartPulse runs a 50 ms QBasicTimer, and each tick goes through
 * timerEvent to StepPulse, which moves m_level back and forth between 80 and 255 in steps of 20.
 * StopPulse halts the timer. While pulsing, PaintStatusImage draws the redioimage at opacity
 * level/255. If no redioimage is set, or it fails to draw, it paints the current button face with
 * a red dot whose alpha is the level. Start and stop keep the level and direction, so a restart
 * goes on from where the pulse stopped.
 */
#include "controls/CRedioMacroButtonUI.h"

#include "controls/SkinImage.h"

#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

namespace holta::controls {

CRedioMacroButtonUI::CRedioMacroButtonUI(QWidget* parent) : ImageButton(parent) {}

void CRedioMacroButtonUI::SetPulseImage(const QString& image) {
    m_pulseImage = image;
    update();
}

bool CRedioMacroButtonUI::SetAttribute(const QString& name, const QString& value) {
    if (name.compare(QLatin1String("redioimage"), Qt::CaseInsensitive) == 0) {
        SetPulseImage(value);
        return true;
    }
    return ImageButton::SetAttribute(name, value);
}

void CRedioMacroButtonUI::StartPulse() {
    // Repeated starts do nothing, so the running timer is never restarted.
    if (m_pulsing) {
        return;
    }
    m_pulsing = true;
    m_timer.start(kPulseIntervalMs, this);
    update();
}

void CRedioMacroButtonUI::StopPulse() {
    if (!m_pulsing) {
        return;
    }
    m_pulsing = false;
    m_timer.stop();
    update();
}

void CRedioMacroButtonUI::StepPulse() {
    // Trace from 255 falling: 235, 215, …, 95, then 75 is clamped to 80 and the direction flips.
    // Rising: 100, …, 240, then 260 is clamped to 255.
    if (m_rising) {
        m_level += kPulseStep;
        if (m_level >= kPulseHigh) {
            m_level = kPulseHigh;
            m_rising = false;
        }
    } else {
        m_level -= kPulseStep;
        if (m_level <= kPulseLow) {
            m_level = kPulseLow;
            m_rising = true;
        }
    }
    update();
}

void CRedioMacroButtonUI::timerEvent(QTimerEvent* event) {
    // Timers other than the pulse timer go to the base class.
    if (event->timerId() == m_timer.timerId()) {
        StepPulse();
        return;
    }
    ImageButton::timerEvent(event);
}

void CRedioMacroButtonUI::PaintStatusImage(QPainter& painter) {
    if (!m_pulsing) {
        ImageButton::PaintStatusImage(painter);
        return;
    }
    // The opacity runs from about 0.31 (80/255) to 1.0.
    const qreal fade = m_level / 255.0;
    if (!m_pulseImage.isEmpty() && DrawImageString(painter, rect(), m_pulseImage, fade)) {
        return;
    }
    // Painted pulse: the face with a recording dot breathing on it.
    PaintButtonFace(painter, rect(), CurrentLook());
    // Example: for a 100x40 button the radius is 7.2, and the dot sits 12.96 px from the left,
    // centred vertically.
    const qreal radius = std::min(width(), height()) * 0.18;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(WithAlpha(QColor(235, 64, 52), m_level));
    painter.drawEllipse(QPointF(radius * 1.8, height() / 2.0), radius, radius);
    painter.restore();
}

} // namespace holta::controls
