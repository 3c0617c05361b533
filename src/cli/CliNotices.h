#pragma once

#include "store/StoreNotice.h"

#include <mutex>
#include <ostream>
#include <set>
#include <string>

namespace holta::cli {

// Prints what the store reports about the user's files on `err`, one line per
// file and problem, for as long as it lives. A command whose change could not
// be saved must not end with success: FinalExitCode turns success into
// kExitFailure then.
class CliNotices {
public:
    explicit CliNotices(std::ostream& err);
    ~CliNotices();
    CliNotices(const CliNotices&) = delete;
    CliNotices& operator=(const CliNotices&) = delete;

    [[nodiscard]] int FinalExitCode(int commandExitCode);
    [[nodiscard]] int SaveFailures() const;

private:
    void Print(const store::StoreNotice& notice);

    std::ostream& m_err;
    mutable std::mutex m_mutex;
    std::set<std::string> m_printed;
    int m_saveFailures = 0;
};

} // namespace holta::cli
