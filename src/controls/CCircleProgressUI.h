#pragma once

#include "controls/AttributeTarget.h"

#include <QColor>
#include <QProgressBar>

namespace holta::controls {

// A progress ring: a full ring in the background colour and, from the bottom
// going clockwise, the part value ÷ (maximum − minimum) in the foreground colour.
class CCircleProgressUI final : public QProgressBar, public AttributeTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCircleProgressUI)
    Q_PROPERTY(QColor bkcolor READ BackgroundColour WRITE SetBackgroundColour)
    Q_PROPERTY(QColor forecolor READ ForegroundColour WRITE SetForegroundColour)

public:
    static constexpr int kRingWidth = 10;

    explicit CCircleProgressUI(QWidget* parent = nullptr);

    QColor BackgroundColour() const;
    void SetBackgroundColour(const QColor& colour);
    QColor ForegroundColour() const;
    void SetForegroundColour(const QColor& colour);

    // Whole degrees of the foreground arc, 0 … 360.
    int SweepDegrees() const;
    static int SweepDegrees(int value, int minimum, int maximum);

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background; // invalid: from the palette
    QColor m_foreground;
};

} // namespace holta::controls
