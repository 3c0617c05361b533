#pragma once

#include "controls/AttributeTarget.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

namespace holta::controls {

// A pie chart or a bar chart ("histogram") of named values, with a legend or
// labels when text is shown.
class CChartViewUI final : public QWidget, public AttributeTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CChartViewUI)
    Q_PROPERTY(QString view READ View WRITE SetView)
    Q_PROPERTY(QString shadowimage READ ShadowImage WRITE SetShadowImage)
    Q_PROPERTY(int shadowimageheight READ ShadowImageHeight WRITE SetShadowImageHeight)
    Q_PROPERTY(QString pillarimage READ PillarImage WRITE SetPillarImage)
    Q_PROPERTY(int pillarimagewidth READ PillarImageWidth WRITE SetPillarImageWidth)
    Q_PROPERTY(bool showhtml READ ShowHtml WRITE SetShowHtml)
    Q_PROPERTY(bool showtext READ ShowText WRITE SetShowText)
    // The layout attribute "font" (a QWidget property already): index into the skin's fonts.
    Q_PROPERTY(int fontindex READ FontIndex WRITE SetFontIndex)
    // Invalid: the palette's text colour.
    Q_PROPERTY(QColor textcolor READ TextColour WRITE SetTextColour)

public:
    enum class Mode { Pie = 0, Histogram = 1 };
    struct Item {
        QString text;
        double value = 0;
    };
    static constexpr int kLegendSquare = 18;
    static constexpr int kLegendRowPitch = 22;
    static constexpr int kLegendTextWidth = 100;
    static constexpr int kLabelBand = 25;

    explicit CChartViewUI(QWidget* parent = nullptr);

    void AddItem(const QString& text, double value);
    void ClearItems();
    const std::vector<Item>& Items() const { return m_items; }

    Mode ViewMode() const { return m_mode; }
    void SetViewMode(Mode mode);
    QString View() const;
    // "pie" or "histpgram" (the layouts' spelling), case as written; anything
    // else leaves the mode as it is.
    void SetView(const QString& view);

    QString ShadowImage() const { return m_shadowImage; }
    void SetShadowImage(const QString& image);
    int ShadowImageHeight() const { return m_shadowHeight; }
    void SetShadowImageHeight(int height);
    QString PillarImage() const { return m_pillarImage; }
    void SetPillarImage(const QString& image);
    int PillarImageWidth() const { return m_pillarWidth; }
    void SetPillarImageWidth(int width);
    bool ShowHtml() const { return m_showHtml; }
    void SetShowHtml(bool on);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool on);
    int FontIndex() const { return m_fontIndex; }
    void SetFontIndex(int index);
    QColor TextColour() const { return m_textColour; }
    void SetTextColour(const QColor& colour);

    // Names and the value "true" compared exactly, case included.
    bool SetAttribute(const QString& name, const QString& value) override;

    static const std::array<QColor, 18>& SliceColours();

    struct PieLayout {
        QRect pie; // empty: nothing to draw
        int legendX = 0;
        int firstRowTop = 0;
    };
    static PieLayout LayOutPie(const QRect& area, int itemCount, bool showText);
    // Start and sweep of each slice in degrees, clockwise from three o'clock.
    static std::vector<std::pair<double, double>> SliceAngles(const std::vector<Item>& items);

    struct Bar {
        QRect bar;
        QRect label;
    };
    static std::vector<Bar> LayOutHistogram(const QRect& area, const std::vector<Item>& items, int barWidth,
                                            bool showText);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintPie(QPainter& painter) const;
    void PaintHistogram(QPainter& painter);
    void PaintLabel(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment align) const;
    QFont LabelFont() const;
    QColor LabelColour() const;

    std::vector<Item> m_items;
    Mode m_mode = Mode::Pie;
    QString m_shadowImage;
    int m_shadowHeight = 0;
    QString m_pillarImage;
    int m_pillarWidth = 0;
    bool m_showHtml = false;
    bool m_showText = true;
    int m_fontIndex = -1;
    QColor m_textColour;
};

} // namespace holta::controls
