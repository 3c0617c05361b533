#pragma once

#include <filesystem>
#include <string>

namespace holta::cli {

// The folder of the running holtactl (where "data" lies beside it).
[[nodiscard]] std::filesystem::path ProgramFolder();

// A folder of its own below /tmp, removed with everything in it. Empty path
// when it could not be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const char* stem = "holtactl");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// "<result text> (<code>)" for error lines.
[[nodiscard]] std::string ResultLine(int result);

} // namespace holta::cli
