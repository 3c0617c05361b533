/*
 * Formats store notices into one line and forwards them. ReportStoreNotice always writes the line
 * to StoreLog first, then passes the notice to the installed sink, if there is one. The sink lives
 * in a function-local static behind its own mutex.
 */
#include "store/StoreNotice.h"

#include "store/StoreLog.h"

#include <mutex>
#include <utility>

namespace holta::store {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

StoreNoticeSink& Sink() {
    static StoreNoticeSink sink;
    return sink;
}

// The count appears only in the two list messages, e.g. ListTrimmed with count 50 reads "... only
// the first 50 are used".
std::string What(const StoreNotice& notice) {
    switch (notice.problem) {
    case StoreProblem::NotAFile:
        return "is not a regular file (a folder, pipe or device)";
    case StoreProblem::TooLarge:
        return "is too large to be one of this program's files";
    case StoreProblem::Unreadable:
        return "cannot be read";
    case StoreProblem::Unparsable:
        return "is damaged (not a JSON document)";
    case StoreProblem::SaveFailed:
        return "could not be saved; the previous file is unchanged";
    case StoreProblem::ListTrimmed:
        return "holds more profiles than allowed; only the first " + std::to_string(notice.count) +
               " are used";
    case StoreProblem::ListRebuilt:
        return "could not be used; it was rebuilt from the " + std::to_string(notice.count) +
               " files in its folder";
    }
    // Reached only for a value outside the listed enumerators.
    return "has a problem";
}

} // namespace

void SetStoreNoticeSink(StoreNoticeSink sink) {
    const std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void ReportStoreNotice(const StoreNotice& notice) {
    StoreLog(DescribeStoreNotice(notice));
    // The sink is copied under the lock and called after the lock is released, so a sink may
    // replace itself or report another notice without locking the same mutex again.
    StoreNoticeSink sink;
    {
        const std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink) {
        sink(notice);
    }
}

std::string DescribeStoreNotice(const StoreNotice& notice) {
    // The reason and the kept-as path are appended only when they are non-empty.
    std::string line = notice.file.string() + " " + What(notice);
    if (!notice.reason.empty()) {
        line += " (" + notice.reason + ")";
    }
    if (!notice.keptAs.empty()) {
        line += "; the original was kept as " + notice.keptAs.string();
    }
    return line;
}

} // namespace holta::store
