/*
 * Holds one process-wide log sink behind a mutex. StoreLog calls the sink while holding that lock,
 * so lines never interleave and the sink must not call back into these functions.
 */
#include "store/StoreLog.h"

#include <mutex>
#include <utility>

namespace holta::store {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

StoreLogSink& Sink() {
    static StoreLogSink sink;
    return sink;
}

} // namespace

void SetStoreLogSink(StoreLogSink sink) {
    const std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void StoreLog(std::string_view line) {
    const std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(line);
    }
}

} // namespace holta::store
