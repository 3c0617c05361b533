/*
 * Small pure rules for the lighting editor: reading a typed colour component, choosing which audio
 * colour is edited, and limiting a value for display.
 */
#include "editors/lighting/LightValueRules.h"

#include <algorithm>

namespace holta::editors {

int ParseColourComponent(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        // Longer than any number the edit admits: still "above 255".
        const QString digits = text.trimmed();
        // toLongLong also fails on digit strings too long for a qlonglong, such as twenty nines,
        // which give 255; signs, letters or empty text give 0.
        const bool allDigits = !digits.isEmpty() &&
                               std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        return allDigits ? 255 : 0;
    }
    return static_cast<int>(std::clamp<qlonglong>(value, 0, 255));
}

std::uint8_t NextColourSelector(std::uint8_t selector, bool background, bool foreground) {
    const bool editsForeground = selector != 0;
    if ((editsForeground && background) || (!editsForeground && background && !foreground)) {
        return 0;
    }
    return 1;
}

int ClampToRange(int value, int top) {
    return std::clamp(value, 0, std::max(top, 0));
}

} // namespace holta::editors
