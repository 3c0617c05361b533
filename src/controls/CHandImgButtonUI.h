#pragma once

#include "controls/ImageButton.h"
#include "controls/NotifyingControl.h"

namespace holta::controls {

// A button with a picture (the "hand image") laid over its status image. It
// tells when the pointer enters and leaves ("msenter", "msleave") and clicks
// as any button.
class CHandImgButtonUI final : public ImageButton, public NotifyingControl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CHandImgButtonUI)
    Q_PROPERTY(QString handimage READ HandImage WRITE SetHandImage)
    Q_PROPERTY(QString deletenormalimage READ DeleteNormalImage WRITE SetDeleteNormalImage)
    Q_PROPERTY(QString deletehotimage READ DeleteHotImage WRITE SetDeleteHotImage)

public:
    explicit CHandImgButtonUI(QWidget* parent = nullptr);

    QString HandImage() const { return m_handImage; }
    void SetHandImage(const QString& image);
    // Kept for layouts that name them; the delete corner is never switched on.
    QString DeleteNormalImage() const { return m_deleteNormalImage; }
    void SetDeleteNormalImage(const QString& image) { m_deleteNormalImage = image; }
    QString DeleteHotImage() const { return m_deleteHotImage; }
    void SetDeleteHotImage(const QString& image) { m_deleteHotImage = image; }

    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void PaintOverStatus(QPainter& painter) override;

private:
    QString m_handImage;
    QString m_deleteNormalImage;
    QString m_deleteHotImage;
};

} // namespace holta::controls
