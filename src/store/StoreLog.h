#pragma once

#include <functional>
#include <string_view>

namespace holta::store {

// Diagnostic lines of the store. The store has no logging library of its own;
// the application installs a sink (for example one that forwards to qCDebug).
// Without a sink the lines are dropped. Not for text the user sees.
using StoreLogSink = std::function<void(std::string_view line)>;

void SetStoreLogSink(StoreLogSink sink);
void StoreLog(std::string_view line);

} // namespace holta::store
