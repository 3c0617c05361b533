/*
 * Routes store notices to `err` for as long as the object lives: the constructor installs Print as
 * the store's notice sink and the destructor removes it again. Print formats each notice, prints
 * each distinct line once and counts save failures under the mutex, and FinalExitCode reads that
 * count when the command ends.
 */
#include "cli/CliNotices.h"

#include "cli/CliCommands.h"

namespace holta::cli {

CliNotices::CliNotices(std::ostream& err) : m_err(err) {
    store::SetStoreNoticeSink([this](const store::StoreNotice& notice) { Print(notice); });
}

CliNotices::~CliNotices() {
    store::SetStoreNoticeSink(nullptr);
}

void CliNotices::Print(const store::StoreNotice& notice) {
    const std::string line = store::DescribeStoreNotice(notice);
    const std::lock_guard lock(m_mutex);
    // A save failure is counted even when its line is a repeat and is not printed again.
    if (notice.problem == store::StoreProblem::SaveFailed) {
        ++m_saveFailures;
    }
    // The list files are read again by every operation: one line each is enough.
    if (m_printed.insert(line).second) {
        m_err << "holtactl: " << line << '\n';
    }
}

int CliNotices::SaveFailures() const {
    const std::lock_guard lock(m_mutex);
    return m_saveFailures;
}

int CliNotices::FinalExitCode(int commandExitCode) {
    // A command that already failed keeps its own exit code; only a success is turned into
    // kExitFailure.
    if (commandExitCode == kExitOk && SaveFailures() > 0) {
        m_err << "holtactl: not every change could be saved\n";
        return kExitFailure;
    }
    return commandExitCode;
}

} // namespace holta::cli
