#pragma once

#include "controls/ImageButton.h"
#include "controls/NotifyingControl.h"

#include <QColor>
#include <QtGlobal>

namespace holta::controls {

class CSelectPanelUI;

// One key or one LED zone on a device picture. It shows the light the page
// gives it, a mark on reassigned keys, and whether the key panel's drag
// selection took it. A double click sends "dbclick" instead of a second click.
class CDeviceKeyButtonUI final : public ImageButton, public NotifyingControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDeviceKeyButtonUI)
    Q_PROPERTY(QString lightimage READ LightImage WRITE SetLightImage)
    Q_PROPERTY(QString keysetimage READ KeysetImage WRITE SetKeysetImage)
    Q_PROPERTY(QString gmnametextcolor READ GmNameTextColor WRITE SetGmNameTextColor)

public:
    explicit CDeviceKeyButtonUI(QWidget* parent = nullptr);

    QString LightImage() const { return m_lightImage; }
    void SetLightImage(const QString& image);
    QString KeysetImage() const { return m_keysetImage; }
    void SetKeysetImage(const QString& image);
    // Accepted from layouts, not drawn.
    QString GmNameTextColor() const { return m_gmNameTextColor; }
    void SetGmNameTextColor(const QString& colour) { m_gmNameTextColor = colour; }

    // Colour packed 0x00BBGGRR, level 0 (dark) … 255 (full). No repaint of its
    // own: the page repaints once after a whole frame of keys.
    void SetLight(quint32 colour, int level, bool lit);
    quint32 LightColour() const { return m_lightColour; }
    int LightLevel() const { return m_lightLevel; }
    bool IsLit() const { return m_lit; }
    static QColor ColourFromLight(quint32 colour);

    // Repaints only when the flag changes.
    void SetKeysetMarkShown(bool shown);
    bool IsKeysetMarkShown() const { return !m_keysetMarkHidden; }

    // Written only by the key panel's drag selection.
    bool IsSelected() const { return m_selected; }

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void PaintStatusImage(QPainter& painter) override;
    void PaintOverStatus(QPainter& painter) override;
    void PaintText(QPainter& painter) override;

private:
    friend class CSelectPanelUI;
    void SetSelected(bool selected);

    void PaintLight(QPainter& painter) const;
    void PaintKeysetMark(QPainter& painter) const;
    void PaintSelection(QPainter& painter) const;

    QString m_lightImage;
    QString m_keysetImage;
    QString m_gmNameTextColor;
    quint32 m_lightColour = 255;
    int m_lightLevel = 200;
    bool m_lit = false;
    bool m_keysetMarkHidden = true;
    bool m_selected = false;
    // The press of a double click holds the key down; its release must not
    // count as another click.
    bool m_heldByDoubleClick = false;
};

} // namespace holta::controls
