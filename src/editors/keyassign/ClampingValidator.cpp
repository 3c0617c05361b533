#include "editors/keyassign/ClampingValidator.h"

#include <algorithm>

namespace holta::editors {

ClampingValidator::ClampingValidator(int bottom, int top, QObject* parent)
    : QIntValidator(bottom, top, parent) {}

QValidator::State ClampingValidator::validate(QString& input, int& pos) const {
    const State state = QIntValidator::validate(input, pos);
    if (state != Invalid) {
        return state;
    }
    // Digits only, any length up to the edit's own limit: fixup holds them to the range.
    bool digits = !input.isEmpty();
    for (const QChar c : input) {
        digits = digits && c.isDigit();
    }
    return digits ? Intermediate : Invalid;
}

void ClampingValidator::fixup(QString& input) const {
    bool ok = false;
    const qlonglong value = input.trimmed().toLongLong(&ok);
    if (!ok) {
        // Only digits get here, so a failure means more digits than a number holds.
        input = input.trimmed().isEmpty() ? QString::number(bottom()) : QString::number(top());
        return;
    }
    input = QString::number(std::clamp<qlonglong>(value, bottom(), top()));
}

} // namespace holta::editors
