/*
 * Defines the "holta.language" logging category that language code warns through.
 */
#include "shell/language/LanguageLog.h"

namespace holta::shell {

Q_LOGGING_CATEGORY(lcLanguage, "holta.language")

} // namespace holta::shell
