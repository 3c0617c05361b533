#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace holta::store {

// What happened to one of the user's files that the user should hear about.
enum class StoreProblem {
    NotAFile,    // a folder, pipe or device stands where the file belongs
    TooLarge,    // far larger than any file of ours; not read
    Unreadable,  // exists but cannot be read (permissions, I/O error)
    Unparsable,  // not a JSON document (truncated, damaged)
    SaveFailed,  // a change could not be written; the previous file is unchanged
    ListTrimmed, // a profile list longer than the limit; only the first profiles are used
    ListRebuilt, // a list that could not be used, rebuilt from the files in its folder
};

// One event for the user: the file it concerns, what happened, and where the
// original was kept when it had to be moved out of the way.
struct StoreNotice {
    StoreProblem problem = StoreProblem::Unreadable;
    std::filesystem::path file;
    std::filesystem::path keptAs; // empty when the file was left where it was
    std::string reason;           // system error text, when there is one
    int count = 0;                // profiles or macros kept (ListTrimmed, ListRebuilt)

    bool operator==(const StoreNotice&) const = default;
};

// The programs install one sink; the store calls it from whichever thread
// touched the file. Without a sink notices only reach the diagnostic log.
using StoreNoticeSink = std::function<void(const StoreNotice&)>;
void SetStoreNoticeSink(StoreNoticeSink sink);
void ReportStoreNotice(const StoreNotice& notice);

// One English line for the command-line tool and the diagnostic log.
[[nodiscard]] std::string DescribeStoreNotice(const StoreNotice& notice);

} // namespace holta::store
