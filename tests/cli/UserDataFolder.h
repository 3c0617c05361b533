/*
 * Points XDG_DATA_HOME at a fresh folder under the temp directory for the object's lifetime.
 * Afterwards it restores the earlier value, or unsets the variable, and deletes the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace holta::cli {

// The user's data folder points at a folder of the test's own while it runs.
struct UserDataFolder {
    // The process id in the name keeps concurrent test processes apart.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("holtactl-data-test-" + std::to_string(::getpid()));
    std::string previous;
    // Tells an unset variable apart from one set to an empty value.
    bool hadPrevious = false;
    UserDataFolder() {
        std::filesystem::create_directories(path);
        if (const char* value = std::getenv("XDG_DATA_HOME")) {
            previous = value;
            hadPrevious = true;
        }
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~UserDataFolder() {
        if (hadPrevious) {
            ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        std::error_code ignored;
        // Errors are ignored so the destructor cannot throw.
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace holta::cli
