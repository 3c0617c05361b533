/*
 * Provides small file helpers for holtactl: finding the program's folder, a scratch folder under
 * /tmp that is deleted with its contents, and error-line formatting of result codes.
 */
#include "cli/CliFiles.h"

#include "devicelink/channel/CommandResult.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace holta::cli {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    // When /proc/self/exe cannot be read, the current working directory is returned instead.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

TemporaryFolder::TemporaryFolder(const char* stem) {
    std::string name = std::string("/tmp/") + stem + "-XXXXXX";
    // mkdtemp fills in the six X's in place. On failure m_path stays empty, which the destructor
    // treats as nothing to remove.
    if (const char* made = mkdtemp(name.data())) {
        m_path = made;
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::string ResultLine(int result) {
    return std::string(link::ResultText(result)) + " (" + std::to_string(result) + ")";
}

} // namespace holta::cli
