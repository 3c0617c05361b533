#pragma once

#include "store/DataFolders.h"

#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

namespace holta::store {

// A write beyond the process's file-size limit (ulimit -f) raises SIGXFSZ,
// which ends the process with a half-written temporary file. Ignored, the
// write fails with EFBIG like any other failed save: reported, the temporary
// file removed, the old file kept. Both programs call this first.
void IgnoreFileSizeSignal();

// True for the names of our temporary files: "." + target name + "." + the
// six characters mkstemp filled in.
[[nodiscard]] bool IsOurTempFileName(std::string_view name);

// Removes the temporary files of our naming that a save interrupted by a
// crash or kill left behind: regular files directly in `folders` (not
// below), last written before `before`. Returns how many were removed.
int RemoveStaleTempFiles(const std::vector<std::filesystem::path>& folders,
                         std::chrono::system_clock::time_point before);

// The same over the folders the program writes: the user data folder, each
// device kind's folder and the user config folder. Only files older than the
// process start (less a margin, so that a save another copy is making right
// now is never touched) go.
int RemoveStaleTempFiles(const DataFolders& folders, std::chrono::system_clock::time_point processStart);

} // namespace holta::store
