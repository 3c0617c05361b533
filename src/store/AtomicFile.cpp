#include "store/AtomicFile.h"

#include "store/StoreLog.h"
#include "store/StoreNotice.h"
#include "store/StoredFileRead.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace holta::store {
namespace {

namespace fs = std::filesystem;

std::atomic<bool>& FlushFlag() {
    static std::atomic<bool> flush{true};
    return flush;
}

bool FlushToDisk() {
    return FlushFlag().load(std::memory_order_relaxed);
}

void LogErrno(std::string_view what, const fs::path& file, int error) {
    std::string line(what);
    line += " ";
    line += file.string();
    line += ": ";
    line += std::strerror(error);
    StoreLog(line);
}

// Owns a file descriptor and, until released, the temporary file behind it.
class TempFile {
public:
    explicit TempFile(const fs::path& target) {
        std::string pattern =
            (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_fd = ::mkstemp(name.data());
        if (m_fd >= 0) {
            m_path = fs::path(name.data());
        } else {
            m_error = errno;
            LogErrno("mkstemp", target, m_error);
        }
    }
    ~TempFile() {
        (void)Close(); // the file is removed next; a close error changes nothing
        if (!m_path.empty()) {
            std::error_code ignored;
            fs::remove(m_path, ignored);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] int Fd() const { return m_fd; }
    [[nodiscard]] int Error() const { return m_error; }
    [[nodiscard]] const fs::path& Path() const { return m_path; }

    [[nodiscard]] bool Close() {
        if (m_fd < 0) {
            return true;
        }
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0;
    }
    // The temporary file has become the target: nothing to remove any more.
    void Release() { m_path.clear(); }

private:
    int m_fd = -1;
    int m_error = 0;
    fs::path m_path;
};

[[nodiscard]] bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A replaced file keeps its permissions; a new one gets the usual 0644. The
// owner can always read and write what was saved, so that a save is never
// followed by a file the program cannot read back.
void ApplyMode(int fd, const fs::path& target) {
    struct stat info {};
    const mode_t mode =
        ::stat(target.c_str(), &info) == 0 ? ((info.st_mode & 07777) | S_IRUSR | S_IWUSR) : 0644;
    if (::fchmod(fd, mode) != 0) {
        LogErrno("fchmod", target, errno);
    }
}

void ReportSaveFailed(const fs::path& target, int error) {
    StoreNotice notice;
    notice.problem = StoreProblem::SaveFailed;
    notice.file = target;
    if (error != 0) {
        notice.reason = std::strerror(error);
    }
    ReportStoreNotice(notice);
}

// 0 when the target was replaced, otherwise the errno of the failed step.
[[nodiscard]] int WriteThroughTemp(const fs::path& target, std::string_view bytes, WriteFault fault);

} // namespace

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, WriteFault fault) {
    if (target.filename().empty()) {
        return false;
    }
    if (const int error = WriteThroughTemp(target, bytes, fault); error != 0) {
        ReportSaveFailed(target, error);
        return false;
    }
    return true;
}

namespace {

int WriteThroughTemp(const fs::path& target, std::string_view bytes, WriteFault fault) {
    TempFile temp(target);
    if (!temp.IsOpen()) {
        return temp.Error();
    }
    ApplyMode(temp.Fd(), target);
    if (fault == WriteFault::FailWhileWriting) {
        (void)WriteAll(temp.Fd(), bytes.substr(0, bytes.size() / 2));
        return EIO;
    }
    const auto failed = [](std::string_view what, const fs::path& file) {
        const int error = errno;
        LogErrno(what, file, error);
        return error != 0 ? error : EIO;
    };
    if (!WriteAll(temp.Fd(), bytes)) {
        return failed("write", temp.Path());
    }
    if (FlushToDisk() && ::fsync(temp.Fd()) != 0) {
        return failed("fsync", temp.Path());
    }
    if (!temp.Close()) {
        return failed("close", temp.Path());
    }
    if (fault == WriteFault::FailBeforeRename) {
        return EIO;
    }
    if (::rename(temp.Path().c_str(), target.c_str()) != 0) {
        return failed("rename", target);
    }
    // The folder itself is not synced: after a crash the rename may be lost,
    // which leaves the complete old file, never a partial one.
    temp.Release();
    return 0;
}

} // namespace

namespace testing {
void SetFlushToDisk(bool flush) {
    FlushFlag().store(flush, std::memory_order_relaxed);
}
} // namespace testing

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    return ReadStoredFile(file).bytes;
}

bool CopyFileAtomically(const fs::path& from, const fs::path& to) {
    const std::optional<std::string> bytes = ReadWholeFile(from);
    return bytes && WriteFileAtomically(to, *bytes);
}

std::optional<fs::path> MoveFileAside(const fs::path& file, std::string_view suffix) {
    const std::string base = file.filename().string() + "." + std::string(suffix);
    for (int n = 0; n < 1000; ++n) {
        fs::path aside = file.parent_path() / (n == 0 ? base : base + "." + std::to_string(n));
        std::error_code error;
        if (fs::exists(aside, error) || error) {
            continue;
        }
        // link + unlink never replaces an existing file, unlike rename.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            StoreLog("kept unreadable file as " + aside.string());
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        // Folders without hard links: the existence check above has to do.
        if (::rename(file.c_str(), aside.c_str()) == 0) {
            StoreLog("kept unreadable file as " + aside.string());
            return aside;
        }
        LogErrno("rename", file, errno);
        break;
    }
    return std::nullopt;
}

} // namespace holta::store
