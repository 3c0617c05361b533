#pragma once

#include "controls/AttributeTarget.h"
#include "controls/PaintHelpers.h"

#include <QAbstractButton>
#include <QString>

namespace holta::controls {

// A push button drawn from the skin's status images (normal, hot, pushed,
// disabled), with a painted face when an image is not set or missing. The
// custom buttons add their own layers over the status image.
class ImageButton : public QAbstractButton, public AttributeTarget {
    Q_OBJECT
    Q_PROPERTY(QString normalimage READ NormalImage WRITE SetNormalImage)
    Q_PROPERTY(QString hotimage READ HotImage WRITE SetHotImage)
    Q_PROPERTY(QString pushedimage READ PushedImage WRITE SetPushedImage)
    Q_PROPERTY(QString disabledimage READ DisabledImage WRITE SetDisabledImage)

public:
    explicit ImageButton(QWidget* parent = nullptr);

    QString NormalImage() const { return m_normalImage; }
    QString HotImage() const { return m_hotImage; }
    QString PushedImage() const { return m_pushedImage; }
    QString DisabledImage() const { return m_disabledImage; }
    void SetNormalImage(const QString& image);
    void SetHotImage(const QString& image);
    void SetPushedImage(const QString& image);
    void SetDisabledImage(const QString& image);

    bool IsHot() const { return m_hot; }

    bool SetAttribute(const QString& name, const QString& value) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    ButtonLook CurrentLook() const;
    void SetHot(bool hot);

    // The status image (or painted face) for the current state.
    virtual void PaintStatusImage(QPainter& painter);
    // What a subclass lays over the status image, under the text.
    virtual void PaintOverStatus(QPainter& painter);
    virtual void PaintText(QPainter& painter);

private:
    QString m_normalImage;
    QString m_hotImage;
    QString m_pushedImage;
    QString m_disabledImage;
    bool m_hot = false;
};

} // namespace holta::controls
