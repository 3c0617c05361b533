/*
 * Builds a list row of two labels and a right-aligned delay edit in a horizontal layout. Enter, a
 * left-button release and timer events become the notifications "return", "itemclick" and "timer"
 * through SendNotify. Other keys and buttons go on to ListItemElement. SetAttribute drops three
 * image attributes and passes the rest on.
 */
#include "controls/CComboEditContainerElementUI.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimerEvent>

namespace holta::controls {

CComboEditContainerElementUI::CComboEditContainerElementUI(QWidget* parent) : ListItemElement(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 6, 2);
    row->setSpacing(8);
    m_text1 = new QLabel(this);
    m_text1->setObjectName(QStringLiteral("text1"));
    m_text2 = new QLabel(this);
    m_text2->setObjectName(QStringLiteral("text2"));
    m_delayEdit = new QLineEdit(this);
    m_delayEdit->setObjectName(QStringLiteral("delay_edit"));
    // The validator limits the edit to whole numbers 0 … 65535, and it is parented to the edit so
    // the two go together.
    m_delayEdit->setValidator(new QIntValidator(0, 65535, m_delayEdit));
    m_delayEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_delayEdit->setFixedWidth(64);
    // The labels belong to the row: clicks on them select the row.
    m_text1->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A stretch of 1 on each label splits the spare width evenly between them, while the edit
    // keeps its fixed 64px.
    row->addWidget(m_text1, 1);
    row->addWidget(m_text2, 1);
    row->addWidget(m_delayEdit);
    setMinimumHeight(28);
}

bool CComboEditContainerElementUI::SetAttribute(const QString& name, const QString& value) {
    const QString key = name.toLower();
    if (key == QLatin1String("normalimage") || key == QLatin1String("hotimage") ||
        key == QLatin1String("selectedimage")) {
        return true;
    }
    return ListItemElement::SetAttribute(name, value);
}

void CComboEditContainerElementUI::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        // Activate runs before the notification, so whoever handles "return" finds the row already
        // activated.
        Activate();
        update();
        SendNotify(QStringLiteral("return"));
        event->accept();
        return;
    }
    ListItemElement::keyPressEvent(event);
}

void CComboEditContainerElementUI::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        SendNotify(QStringLiteral("itemclick"));
        event->accept();
        return;
    }
    ListItemElement::mouseReleaseEvent(event);
}

void CComboEditContainerElementUI::timerEvent(QTimerEvent* event) {
    // Each timer started on this row is reported with its id, and the base timerEvent is not
    // called.
    SendNotify(QStringLiteral("timer"), event->timerId());
}

} // namespace holta::controls
