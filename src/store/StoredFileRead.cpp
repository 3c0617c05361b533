/*
 * Reads a whole file into memory under a size limit and refuses anything that is not a regular
 * file. The path is checked with stat, then opened, then checked again with fstat on the
 * descriptor, then read until end of file, so a file swapped or grown between steps is still
 * caught. Errors come back as a FileReadError plus the errno value. A test hook can make the open
 * step fail with a chosen error.
 */
#include "store/StoredFileRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace holta::store {

namespace fs = std::filesystem;

namespace {

std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}

testing::OpenFailureHook& Hook() {
    static testing::OpenFailureHook hook;
    return hook;
}

// Returns the hook's error number, where zero means no injected failure; the hook runs while
// holding its mutex.
int InjectedOpenFailure(const fs::path& file) {
    const std::lock_guard lock(HookMutex());
    return Hook() ? Hook()(file) : 0;
}

FileReadResult Failed(FileReadError error, int systemError = 0) {
    FileReadResult result;
    result.error = error;
    result.systemError = systemError;
    return result;
}

// Used for both the path check and the descriptor check. A size above limit fails with EFBIG
// before anything is read.
FileReadResult FromStat(const struct stat& info, std::uintmax_t limit) {
    if (!S_ISREG(info.st_mode)) {
        return Failed(FileReadError::NotAFile);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        return Failed(FileReadError::TooLarge, EFBIG);
    }
    FileReadResult ok;
    ok.error = FileReadError::None;
    return ok;
}

// Closes the descriptor on every path out of ReadStoredFile.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileReadResult ReadStoredFile(const fs::path& file, std::uintmax_t limit) {
    struct stat info {};
    // ENOENT and ENOTDIR both mean the file or one of its parent folders is absent, so both report
    // Missing rather than Unreadable.
    if (::stat(file.c_str(), &info) != 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR ? Failed(FileReadError::Missing, error)
                                                   : Failed(FileReadError::Unreadable, error);
    }
    if (FileReadResult checked = FromStat(info, limit); checked.error != FileReadError::None) {
        return checked;
    }
    if (const int injected = InjectedOpenFailure(file); injected != 0) {
        return Failed(FileReadError::Unreadable, injected);
    }
    // Non-blocking: should the path have become a pipe since the check, the
    // open returns at once and the second check below refuses it.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        const int error = errno;
        return error == ENOENT ? Failed(FileReadError::Missing, error)
                               : Failed(FileReadError::Unreadable, error);
    }
    if (::fstat(fd.Get(), &info) != 0) {
        return Failed(FileReadError::Unreadable, errno);
    }
    if (FileReadResult checked = FromStat(info, limit); checked.error != FileReadError::None) {
        return checked;
    }
    std::string bytes;
    // One byte beyond the stated size, so an unchanged file fills st_size bytes and the next read
    // returns 0 without a resize. For example, with size 10 and limit 100 the buffer holds 11, the
    // first read gets 10, then end of file.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        // A full buffer means the file grew. The buffer doubles up to limit + 1, so a file that
        // grows past the limit fills limit + 1 bytes and fails here: with limit 100 the buffer
        // goes 11, 22, 44, 88, 101, then fails.
        if (used == bytes.size()) {
            if (used > limit) {
                return Failed(FileReadError::TooLarge, EFBIG); // grew while being read
            }
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(limit) + 1));
        }
        const ssize_t got = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            // An interrupted read is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            return Failed(FileReadError::Unreadable, errno);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > limit) {
        return Failed(FileReadError::TooLarge, EFBIG);
    }
    bytes.resize(used);
    FileReadResult result;
    result.bytes = std::move(bytes);
    result.error = FileReadError::None;
    return result;
}

namespace testing {
void SetOpenFailureHook(OpenFailureHook hook) {
    const std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}
} // namespace testing

} // namespace holta::store
