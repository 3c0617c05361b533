#pragma once

#include <QLabel>
#include <QRect>
#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

namespace holta::controls {

// A sound level strip: one bar per sample, every second pixel column, from
// the bottom up; level 8192 fills the height.
class CAudioRecordUI final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAudioRecordUI)

public:
    static constexpr int kSampleCount = 500;
    static constexpr qint32 kFullLevel = 8192;

    explicit CAudioRecordUI(QWidget* parent = nullptr);

    qint32 Level(int index) const;
    // Out-of-range indexes are ignored.
    void SetLevel(int index, qint32 level);
    // Levels from index 0; at most kSampleCount are taken.
    void SetLevels(std::span<const qint32> levels);

    // The bars drawn in area, one per sample that fits (an empty rectangle
    // for a sample too low to show).
    static std::vector<QRect> BarRects(const QRect& area, std::span<const qint32> levels);
    std::vector<QRect> BarRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<qint32, kSampleCount> m_levels{};
};

} // namespace holta::controls
