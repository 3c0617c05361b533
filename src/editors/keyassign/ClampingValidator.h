#pragma once

#include <QIntValidator>

namespace holta::editors {

// Whole numbers from bottom to top. A number beyond the range can be typed
// (so the user sees what was entered) but is held at the nearest end when
// the edit is left, never wrapped into the field the device keeps.
class ClampingValidator final : public QIntValidator {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClampingValidator)

public:
    ClampingValidator(int bottom, int top, QObject* parent);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

} // namespace holta::editors
