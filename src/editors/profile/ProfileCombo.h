#pragma once

#include <QComboBox>

namespace holta::editors {

// The profile combo box: styled by the panel's style sheet, with its drop-down
// chevron painted here because style sheets cannot draw one without an image.
class ProfileCombo final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileCombo)

public:
    explicit ProfileCombo(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace holta::editors
