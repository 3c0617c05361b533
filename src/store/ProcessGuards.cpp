/*
 * Keeps saves that were cut short from leaving debris. IgnoreFileSizeSignal turns an oversized
 * write into an ordinary failed write instead of a killed process. IsOurTempFileName recognises
 * temporary-file names by their shape, and RemoveStaleTempFiles scans each given folder, without
 * going below it, deleting regular files of that shape whose modification time is before a cutoff.
 * The DataFolders overload gathers the program's writable folders and sets the cutoff a margin
 * before the process start.
 */
#include "store/ProcessGuards.h"

#include "store/StoreLog.h"

#include <csignal>
#include <sys/stat.h>
#include <system_error>

namespace holta::store {

namespace fs = std::filesystem;

namespace {
// A save takes milliseconds; a temporary file this much older than the
// process start belongs to no save in progress.
constexpr std::chrono::seconds kMargin{5};

// Only ASCII letters and digits count as suffix characters.
bool IsTempSuffixChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
} // namespace

void IgnoreFileSizeSignal() {
    // With SIGXFSZ ignored, a write past the size limit returns an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool IsOurTempFileName(std::string_view name) {
    constexpr std::size_t kSuffix = 7; // "." + six characters
    // At least nine characters: the leading dot, one target character and the seven-character
    // suffix. For ".ProfileList.ini.Ab3dEf" the dot sits seven from the end and "Ab3dEf" follows
    // it.
    if (name.size() < 1 + 1 + kSuffix || name.front() != '.' || name[name.size() - kSuffix] != '.') {
        return false;
    }
    for (std::size_t i = name.size() - kSuffix + 1; i < name.size(); ++i) {
        if (!IsTempSuffixChar(name[i])) {
            return false;
        }
    }
    const std::string_view target = name.substr(1, name.size() - 1 - kSuffix);
    // "...abcdef" would give the target "." and is refused, as is any target holding '/'.
    return target != "." && target.find('/') == std::string_view::npos;
}

int RemoveStaleTempFiles(const std::vector<fs::path>& folders, std::chrono::system_clock::time_point before) {
    // time_t counts whole seconds, so the comparison below is made at one-second precision.
    const std::time_t limit = std::chrono::system_clock::to_time_t(before);
    int removed = 0;
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A folder that is missing or cannot be read simply yields no entries; an error partway
        // through ends that folder's scan.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const fs::path& path = it->path();
            if (!IsOurTempFileName(path.filename().string())) {
                continue;
            }
            struct stat info {};
            // lstat does not follow links, so a link with a matching name is left alone. A file
            // whose mtime equals the limit or is later is kept.
            if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_mtime >= limit) {
                continue;
            }
            std::error_code ignored;
            // A file that cannot be removed is skipped and not counted.
            if (fs::remove(path, ignored)) {
                StoreLog("removed the temporary file of an interrupted save: " + path.string());
                ++removed;
            }
        }
    }
    return removed;
}

int RemoveStaleTempFiles(const DataFolders& folders, std::chrono::system_clock::time_point processStart) {
    std::vector<fs::path> list{folders.UserDataFolder(), folders.UserConfigFolder()};
    for (const std::string_view kind : {kKeyboardFolder, kMouseFolder, kMousePadFolder, kHeadsetFolder}) {
        list.push_back(folders.UserDeviceFolder(kind));
    }
    // Subtracting the margin means a temporary file written up to five seconds before the process
    // started is still kept.
    return RemoveStaleTempFiles(list, processStart - kMargin);
}

} // namespace holta::store
