#pragma once

#include <QString>

namespace holta::shell {

// A language text used as a format with one integer ("... (%d) ..."): the
// first "%d" becomes `value`, "%%" becomes "%". Nothing else is interpreted,
// so a text from a language file can never act as a printf format.
[[nodiscard]] QString FormatTextWithNumber(const QString& format, long long value);

} // namespace holta::shell
