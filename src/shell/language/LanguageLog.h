/*
 * Declares the lcLanguage logging category so every language source file can use it.
 */
#pragma once

#include <QLoggingCategory>

namespace holta::shell {

Q_DECLARE_LOGGING_CATEGORY(lcLanguage)

} // namespace holta::shell
