/*
 * Exercises two guards around saving files. RemoveStaleTempFiles sweeps leftover temporary files,
 * named as a dot, the target name and a six-character suffix of letters or digits, out of the
 * data, device and config folders when they were written before a given start time.
 * IgnoreFileSizeSignal stops a save that runs past the process's file size limit from killing the
 * process. That check runs each save in a forked child, so the lowered limit and the signal
 * setting never reach the test runner.
 */
#include "TempFolder.h"
#include "store/JsonFileHelper.h"
#include "store/ProcessGuards.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace holta::store {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Sets both access and modification times in whole seconds, enough for the one-hour and one-second
// gaps used below. A failed ASSERT here returns only from this helper, and the caller carries on.
void SetWritten(const fs::path& file, std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    const utimbuf times{t, t};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

// Sorts the names so that comparisons do not depend on directory order.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Three files go: they are old, lie directly in the data, device or config folder, and are named
// dot + file name + six letters or digits. Kept are a matching name written after start (a save
// under way), names without a leading dot or without a suffix, a suffix with other characters, a
// match one folder deeper, anything in the default folder, and a directory with a matching name.
TEST(StaleTempFiles, OnlyOurOldTemporaryFilesInOurFoldersGo) {
    TempFolder root;
    const DataFolders folders(root / "default", root / "data", root / "config");
    ASSERT_TRUE(folders.EnsureUserDeviceFolder(kKeyboardFolder));
    ASSERT_TRUE(folders.EnsureUserConfigFolder());
    fs::create_directories(root / "data" / "keyboard" / "deeper");
    // The fresh file gets start plus one second, so it dates from after the cut-off even though it
    // is written before the sweep.
    const auto start = std::chrono::system_clock::now();
    const auto old = start - std::chrono::hours(1);
    struct Item {
        fs::path file;
        bool old;
        bool removed;
    };
    const Item items[] = {
        {root / "data" / ".color_option_info.config.Ab12Cd", true, true},
        {root / "data" / "keyboard" / ".ProfileList.ini.x9Y8z7", true, true},
        {root / "config" / ".HOLTA-wvn52.ini.000000", true, true},
        {root / "data" / "keyboard" / ".2024_01_01_00_00_00_000.Json.QwErTy", false,
         false}, // a save under way
        {root / "data" / "keyboard" / "ProfileList.ini", true, false},
        {root / "data" / "keyboard" / ".hidden", true, false},
        {root / "data" / "keyboard" / ".a.b-c_de", true, false},
        {root / "data" / "keyboard" / "deeper" / ".x.json.Ab12Cd", true, false},
        {root / "default" / ".keyboard.Json.Ab12Cd", true, false},
    };
    fs::create_directories(root / "default");
    for (const Item& item : items) {
        WriteText(item.file, "x");
        SetWritten(item.file, item.old ? old : start + std::chrono::seconds(1));
    }
    fs::create_directory(root / "data" / "mouse");
    fs::create_directory(root / "data" / "mouse" / ".folder.Ab12Cd"); // not a file: stays
    SetWritten(root / "data" / "mouse" / ".folder.Ab12Cd", old);

    EXPECT_EQ(RemoveStaleTempFiles(folders, start), 3);
    for (const Item& item : items) {
        EXPECT_EQ(fs::exists(item.file), !item.removed) << item.file;
    }
    EXPECT_TRUE(fs::exists(root / "data" / "mouse" / ".folder.Ab12Cd"));
}

// Runs `body` in a child process and returns its wait status.
template <typename Body> int InChild(Body body) {
    const pid_t pid = ::fork();
    // The child ends with _exit, which skips atexit handlers and stdio flushing, so it neither
    // runs the test framework's shutdown nor writes buffered output a second time. The exit code
    // is 0 when body returns true.
    if (pid == 0) {
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// First shows that the default SIGXFSZ action kills the child. It then clears what that run left
// and shows that, with the guard, the same save fails cleanly: no temporary file remains and
// p.Json keeps its old text.
TEST(FileSizeLimit, ASaveBeyondTheLimitFailsAndCleansUpInsteadOfKillingTheProcess) {
    TempFolder folder;
    WriteText(folder / "p.Json", "{\"old\":1}\r\n");
    Json::Value big;
    big["data"] = std::string(200'000, 'x');
    // The limit is 64 KiB and the document holds 200,000 characters, so the write must run past
    // it. save returns true when WriteJsonFile reports failure, so an exit code of 0 means the
    // failure was reported rather than the process dying.
    const auto save = [&] {
        rlimit small{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
            return false;
        }
        return !WriteJsonFile(folder / "p.Json", big);
    };
    // Without the guard the signal ends the process, as it did the command-line tool.
    const int unguarded = InChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        return save();
    });
    EXPECT_TRUE(WIFSIGNALED(unguarded) && WTERMSIG(unguarded) == SIGXFSZ) << unguarded;
    // Clears the folder down to p.Json so the later check sees only what the guarded run leaves.
    for (const std::string& name : Names(folder.Path())) {
        if (name != "p.Json") {
            fs::remove(folder / name); // what the killed save left behind
        }
    }
    const int guarded = InChild([&] {
        IgnoreFileSizeSignal();
        return save();
    });
    ASSERT_TRUE(WIFEXITED(guarded)) << guarded;
    EXPECT_EQ(WEXITSTATUS(guarded), 0);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"p.Json"}) << "no temporary file is left";
    EXPECT_EQ(ReadText(folder / "p.Json"), "{\"old\":1}\r\n");
}

} // namespace
} // namespace holta::store
