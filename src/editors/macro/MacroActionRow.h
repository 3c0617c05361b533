#pragma once

#include "editors/macro/MacroEventLabels.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace holta::editors {

// One row of the event list ("macro_action"): what happened, to which key or
// button (or how far), and the delay edit ("macro_delay", digits only,
// 0-65535) for the wait after it.
class MacroActionRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacroActionRow)

public:
    static constexpr int kHeight = 30;
    using TextResolver = std::function<QString(const QString& key)>;

    explicit MacroActionRow(QWidget* parent = nullptr);

    void Show(const store::MacroEvent& event, const TextResolver& text);
    void Retranslate(const TextResolver& text);
    [[nodiscard]] QLineEdit* DelayEdit() const { return m_delay; }
    // The edit's number: empty reads as 0, larger than 65535 as 65535.
    [[nodiscard]] std::uint32_t DelayValue() const;
    void SetDelayText(std::uint32_t delay);

signals:
    // The delay edit lost the focus or took Enter.
    void DelayEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MacroEventLabels m_labels;
    QLabel* m_action = nullptr;
    QLabel* m_subject = nullptr;
    QLineEdit* m_delay = nullptr;
};

} // namespace holta::editors
