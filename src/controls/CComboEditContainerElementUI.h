#pragma once

#include "controls/ListItemElement.h"

class QLabel;
class QLineEdit;

namespace holta::controls {

// A list row with two texts and a delay edit ("text1", "text2", "delay_edit").
// Enter activates it and sends "return"; releasing the mouse over it sends
// "itemclick"; its timers send "timer"; a context menu request sends "menu"
// when its menu is in use.
class CComboEditContainerElementUI final : public ListItemElement {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CComboEditContainerElementUI)

public:
    explicit CComboEditContainerElementUI(QWidget* parent = nullptr);

    QLabel* Text1() const { return m_text1; }
    QLabel* Text2() const { return m_text2; }
    QLineEdit* DelayEdit() const { return m_delayEdit; }

    // "normalimage", "hotimage" and "selectedimage" are taken and ignored: the
    // row paints its own states.
    bool SetAttribute(const QString& name, const QString& value) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QLabel* m_text1 = nullptr;
    QLabel* m_text2 = nullptr;
    QLineEdit* m_delayEdit = nullptr;
};

} // namespace holta::controls
