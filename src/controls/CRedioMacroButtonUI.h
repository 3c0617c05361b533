#pragma once

#include "controls/ImageButton.h"

#include <QBasicTimer>

namespace holta::controls {

// A button that can pulse: while running, its pulse image replaces the normal
// image and fades between levels 80 and 255 every 50 ms. Otherwise it is an
// ordinary button.
class CRedioMacroButtonUI final : public ImageButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CRedioMacroButtonUI)
    Q_PROPERTY(QString redioimage READ PulseImage WRITE SetPulseImage)

public:
    static constexpr int kPulseIntervalMs = 50;
    static constexpr int kPulseStep = 20;
    static constexpr int kPulseLow = 80;
    static constexpr int kPulseHigh = 255;

    explicit CRedioMacroButtonUI(QWidget* parent = nullptr);

    QString PulseImage() const { return m_pulseImage; }
    void SetPulseImage(const QString& image);

    void StartPulse();
    void StopPulse();
    bool IsPulsing() const { return m_pulsing; }
    int PulseLevel() const { return m_level; }
    // One 50 ms step of the pulse.
    void StepPulse();

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void PaintStatusImage(QPainter& painter) override;

private:
    QString m_pulseImage;
    QBasicTimer m_timer;
    int m_level = kPulseHigh;
    bool m_rising = false;
    bool m_pulsing = false;
};

} // namespace holta::controls
