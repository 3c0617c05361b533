/*
 * One row widget of the event list: two labels for what happened and to what, and a digit-only
 * edit for the delay after the event. Show derives the labels with LabelsFor and keeps them in
 * m_labels, which Retranslate reuses whenever the language changes. A finished delay edit is
 * reported through DelayEdited, both on focus loss and on Enter (caught by the row's event
 * filter), and DelayValue then reads the number back with clamping.
 */
#include "editors/macro/MacroActionRow.h"

#include "editors/macro/MacroLimits.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVariant>
#include <algorithm>

namespace holta::editors {

namespace {
// Maps the label kind to a style-sheet value; the return after the switch covers a value outside
// the three enum cases.
const char* StyleOf(const MacroEventLabels& labels) {
    switch (labels.kind) {
    case MacroEventLabels::Kind::Keyboard:
        return "macro_label_keyboard_style";
    case MacroEventLabels::Kind::Mouse:
        return "macro_label_mouse_style";
    case MacroEventLabels::Kind::Distance:
        return "macro_label_text_style";
    }
    return "macro_label_text_style";
}
} // namespace

MacroActionRow::MacroActionRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("macro_action"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(8);

    m_action = new QLabel(this);
    m_action->setObjectName(QStringLiteral("macro_action_label"));
    m_action->setFixedWidth(96);
    row->addWidget(m_action);

    m_subject = new QLabel(this);
    m_subject->setObjectName(QStringLiteral("macro_subject_label"));
    row->addWidget(m_subject, 1);

    m_delay = new QLineEdit(this);
    m_delay->setObjectName(QStringLiteral("macro_delay"));
    m_delay->setProperty("style", QStringLiteral("macro_label_text_style"));
    m_delay->setMaxLength(kDelayEditDigits);
    // The validator is parented to the edit and goes with it; with the length limit it keeps
    // anything but digits out of the text.
    m_delay->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_delay));
    m_delay->setFixedWidth(64);
    m_delay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_delay);

    connect(m_delay, &QLineEdit::editingFinished, this, &MacroActionRow::DelayEdited);
    // The filter lets eventFilter see the edit's key presses before the edit does.
    m_delay->installEventFilter(this);
}

bool MacroActionRow::eventFilter(QObject* watched, QEvent* event) {
    // Enter ends the edit here: passed on, the list would take it as
    // activating the row and open the step menu.
    if (watched == m_delay && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit DelayEdited();
            // The press is consumed, so the edit never handles it and editingFinished does not
            // fire for it as well; a later focus loss still sends it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MacroActionRow::Show(const store::MacroEvent& event, const TextResolver& text) {
    // Set first, because the style choice and Retranslate both read it.
    m_labels = LabelsFor(event);
    m_action->setProperty(
        "style", QString::fromLatin1(m_labels.down ? "macro_label_down_style" : "macro_label_up_style"));
    m_subject->setProperty("style", QString::fromLatin1(StyleOf(m_labels)));
    // Dynamic properties feed the style sheet only after a re-polish.
    for (QWidget* label : {static_cast<QWidget*>(m_action), static_cast<QWidget*>(m_subject)}) {
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
    Retranslate(text);
    SetDelayText(event.delay);
}

void MacroActionRow::Retranslate(const TextResolver& text) {
    // The keys stay on the labels too, so the window's language pass finds
    // them instead of taking a shown text ("Press") for a key.
    const bool distance = m_labels.kind == MacroEventLabels::Kind::Distance;
    m_action->setProperty("textKey", m_labels.actionKey);
    // A distance has no language key, so its textKey is cleared and the digits are shown as they
    // are.
    m_subject->setProperty("textKey", distance ? QString() : m_labels.subject);
    m_action->setText(text(m_labels.actionKey));
    m_subject->setText(distance ? m_labels.subject : text(m_labels.subject));
}

std::uint32_t MacroActionRow::DelayValue() const {
    bool ok = false;
    // Empty or non-numeric text fails the conversion and reads as 0; a larger number such as
    // 999999 is cut to kMaxMacroDelay.
    const qulonglong value = m_delay->text().toULongLong(&ok);
    if (!ok) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min<qulonglong>(value, kMaxMacroDelay));
}

void MacroActionRow::SetDelayText(std::uint32_t delay) {
    const QString text = QString::number(delay);
    // Setting the same text again would reset the edit's cursor and undo history, so an unchanged
    // value is left alone.
    if (m_delay->text() != text) {
        m_delay->setText(text);
    }
}

} // namespace holta::editors
