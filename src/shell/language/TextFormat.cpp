/*
 * Substitutes one integer into a language text in a single left-to-right scan.
 */
#include "shell/language/TextFormat.h"

namespace holta::shell {

QString FormatTextWithNumber(const QString& format, long long value) {
    QString out;
    out.reserve(format.size() + 20);
    bool substituted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            const QChar next = format[i + 1];
            if (next == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            // Any later "%d" stays literal, and a trailing lone "%" is copied as it is: "Left %d
            // of %d%%" with 3 gives "Left 3 of %d%".
            if (next == u'd' && !substituted) {
                out += QString::number(value);
                substituted = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace holta::shell
