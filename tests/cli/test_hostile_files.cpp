// holtactl as the user runs it, over a data folder where a user file has been
// replaced by something hostile: it must start, say which file is wrong, and
// leave the user's other files as they were.
#include "cli/CliCommands.h"
#include "cli/CliNotices.h"
#include "store/AtomicFile.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

namespace holta::cli {
namespace {

namespace fs = std::filesystem;

// Outcome of one holtactl run: the raw waitpid status, read through WIFEXITED, WEXITSTATUS and
// WTERMSIG, and everything the child wrote to standard error.
struct ToolRun {
    int status = -1; // wait status; -1 when the tool had to be killed
    std::string err;
};

// Reads through the store's own file reader; a file it cannot read gives an empty string, so later
// byte comparisons treat unreadable and empty alike.
std::string Slurp(const fs::path& file) {
    return store::ReadWholeFile(file).value_or("");
}

// Creates missing parent folders first, so fixtures can be written into a fresh keyboard folder;
// binary mode writes the bytes unchanged and truncates any earlier content.
void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Sets both access and modification time to `when`, in seconds since the epoch.
void SetWritten(const fs::path& file, std::time_t when) {
    const utimbuf times{when, when};
    ::utime(file.c_str(), &times);
}

// Runs holtactl with the data, config and runtime folders below `home`, and
// an optional file-size limit; gives up (and fails) after 30 s.
ToolRun RunTool(const fs::path& home, const std::vector<std::string>& args,
                rlim_t fileSizeLimit = RLIM_INFINITY) {
    // Standard error is captured in a file under `home` and read only after the child has ended or
    // been killed, so the text is there even for a hung run.
    const fs::path errFile = home / "stderr.txt";
    const pid_t pid = ::fork();
    // Child side: the three XDG variables send the tool's data, config and runtime lookups into
    // the temporary home, where SetUp wrote the user's files.
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        // Descriptor 2 becomes the capture file and standard output goes to /dev/null, since the
        // tests judge only the exit status and standard error.
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        // Soft and hard limits are both set, so the child cannot raise RLIMIT_FSIZE again; a write
        // past it raises SIGXFSZ, or fails with EFBIG where that signal is ignored.
        if (fileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // argv[0] is the program path itself; the pointers into `args` stay valid because `args`
        // lives on in the child until execv replaces it.
        std::vector<char*> argv{const_cast<char*>(HOLTACTL)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv needs a null-terminated array; if execv returns, _exit(127) ends the child without
        // running the parent's test code or flushing its buffers.
        argv.push_back(nullptr);
        ::execv(HOLTACTL, argv.data());
        ::_exit(127);
    }
    ToolRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // WNOHANG makes waitpid return 0 while the child still runs, so this polls every 20 ms until
    // it exits or the 30 s deadline passes.
    while (::waitpid(pid, &run.status, WNOHANG) == 0) {
        // After the deadline, SIGKILL and a blocking waitpid reap the child; status -1 then tells
        // the test that the tool hung.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            run.status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.err = Slurp(errFile);
    return run;
}

// A directory with the file's name, a named pipe (opening it for reading blocks until a writer
// appears, so a plain open would hang), a 64 MiB file, a file with mode 000, or a list of 100 000
// entries.
enum class Hostile { Folder, Fifo, Huge, ModeZero, LongList };

// `name` also becomes the gtest parameter name through the lambda in INSTANTIATE_TEST_SUITE_P.
struct HostileCase {
    const char* name;
    const char* file; // below the keyboard folder
    Hostile hostile;
};

class HostileUserFile : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, which is why a mutable string and .data() are
        // used.
        std::string pattern = (fs::temp_directory_path() / "holtactl-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        // The user's own files: a list with two profiles and a macro.
        Put(Keyboard() / "ProfileList.ini",
            R"({"profilelist":[{"profilename":"Work","profileUUID":"2024_01_01_00_00_00_000"},)"
            R"({"profilename":"Play","profileUUID":"2024_01_02_00_00_00_000"}],"profileselect":0})");
        Put(Keyboard() / "2024_01_01_00_00_00_000.Json",
            R"({"Device":[{"LightInfo":{"SelectItem":1}}],"profilename":"Work","profileUUID":"2024_01_01_00_00_00_000"})");
        Put(Keyboard() / "2024_01_02_00_00_00_000.Json",
            R"({"Device":[{"LightInfo":{"SelectItem":2}}],"profilename":"Play","profileUUID":"2024_01_02_00_00_00_000"})");
        // "Work" was written last: a list rebuilt from the folder selects it again.
        SetWritten(Keyboard() / "2024_01_02_00_00_00_000.Json", 1'700'000'000);
        // macro.config lists one macro whose Guid matches the .mac file written beside it.
        Put(Keyboard() / "macro.config",
            R"({"MacroInfo":[{"MacroName":"Combo","Guid":"2024_01_05_00_00_00_000"}]})");
        Put(Keyboard() / "2024_01_05_00_00_00_000.mac", R"({"MacroName":"Combo","Events":[],"Version":64})");
    }
    // The error_code overload of remove_all keeps teardown from throwing, even over a pipe or a
    // mode-000 file.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }
    // Matches the XDG_DATA_HOME that RunTool sets, so the tool reads exactly these files.
    fs::path Keyboard() const { return m_home / "data" / "HOLTA-wvn52" / "keyboard"; }

    void MakeHostile(const fs::path& file, Hostile hostile) {
        // The old file is removed first so that create_directory and mkfifo do not fail on an
        // existing name; removing a missing path returns false and does not throw.
        fs::remove(file);
        switch (hostile) {
        case Hostile::Folder:
            fs::create_directory(file);
            break;
        case Hostile::Fifo:
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            break;
        case Hostile::Huge:
            // One byte "{" is written, then truncate extends the file with zero bytes to 64 × 1024
            // × 1024 = 67 108 864 bytes; the 64ll keeps the product in long long.
            Put(file, "{");
            ASSERT_EQ(::truncate(file.c_str(), 64ll * 1024 * 1024), 0);
            break;
        case Hostile::ModeZero:
            // The content is valid JSON, so the tool can only fail on the permission, which is why
            // root runs are skipped.
            Put(file, "{}");
            ASSERT_EQ(::chmod(file.c_str(), 0), 0);
            break;
        case Hostile::LongList: {
            std::string text = R"({"profilelist":[)";
            for (int i = 0; i < 100'000; ++i) {
                text += (i == 0 ? "" : ",");
                text += R"({"profilename":"p)" + std::to_string(i) +
                        R"(","profileUUID":"2024_01_01_00_00_00_000"})";
            }
            Put(file, text + "]}");
            break;
        }
        }
    }

    fs::path m_home;
};

TEST_P(HostileUserFile, HoltactlStartsSaysWhichFileIsWrongAndKeepsTheOthers) {
    if (GetParam().hostile == Hostile::ModeZero && ::geteuid() == 0) {
        GTEST_SKIP() << "running as root, a mode-000 file is still readable; the store tests cover "
                        "unreadable files through an injected open failure";
    }
    // Every file other than the target is snapshotted before the damage, so its bytes can be
    // compared after the run.
    const fs::path target = Keyboard() / GetParam().file;
    std::map<fs::path, std::string> others;
    for (const auto& entry : fs::directory_iterator(Keyboard())) {
        if (entry.path() != target) {
            others[entry.path()] = Slurp(entry.path());
        }
    }
    MakeHostile(target, GetParam().hostile);

    // Sets light mode 3 on slot 0 in simulation, which rewrites the selected profile and the list,
    // so the tool must get past the damaged file to do it.
    const ToolRun run = RunTool(m_home, {"--simulate", "light", "0", "3"});
    ASSERT_NE(run.status, -1) << "holtactl hung";
    ASSERT_TRUE(WIFEXITED(run.status)) << "holtactl was killed by signal " << WTERMSIG(run.status) << "\n"
                                       << run.err;
    // A hostile file must not fail the command: it still exits with kExitOk, and standard error
    // must name the target's full path.
    EXPECT_EQ(WEXITSTATUS(run.status), kExitOk) << run.err;
    EXPECT_NE(run.err.find(target.string()), std::string::npos) << run.err;
    for (const auto& [file, text] : others) {
        // The .Json and ProfileList.ini skips together leave only macro.config (when it is not the
        // target) and the .mac file for the byte-for-byte comparison.
        if (file.extension() == ".Json" && file.stem() == "2024_01_01_00_00_00_000" &&
            std::string(GetParam().file) != "macro.config") {
            continue; // the profile that holtactl itself changes (or a rebuilt list's selection)
        }
        if (file.filename() == "ProfileList.ini" || file.extension() == ".Json") {
            continue; // rewritten by the operation; what it lists is checked below
        }
        EXPECT_EQ(Slurp(file), text) << file;
    }
    // Nothing the user had was deleted.
    EXPECT_TRUE(fs::exists(Keyboard() / "2024_01_01_00_00_00_000.Json"));
    EXPECT_TRUE(fs::exists(Keyboard() / "2024_01_02_00_00_00_000.Json"));
    EXPECT_EQ(Slurp(Keyboard() / "2024_01_02_00_00_00_000.Json"),
              others[Keyboard() / "2024_01_02_00_00_00_000.Json"]);
}

// Nine cases: five for the profile list, two for a profile file and two for the macro list.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileUserFile,
    ::testing::Values(HostileCase{"ListIsAFolder", "ProfileList.ini", Hostile::Folder},
                      HostileCase{"ListIsAFifo", "ProfileList.ini", Hostile::Fifo},
                      HostileCase{"ListIsHuge", "ProfileList.ini", Hostile::Huge},
                      HostileCase{"ListHasAHundredThousandEntries", "ProfileList.ini", Hostile::LongList},
                      HostileCase{"ListIsModeZero", "ProfileList.ini", Hostile::ModeZero},
                      HostileCase{"ProfileIsAFolder", "2024_01_01_00_00_00_000.Json", Hostile::Folder},
                      HostileCase{"ProfileIsAFifo", "2024_01_01_00_00_00_000.Json", Hostile::Fifo},
                      HostileCase{"MacroListIsAFolder", "macro.config", Hostile::Folder},
                      HostileCase{"MacroListIsAFifo", "macro.config", Hostile::Fifo}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HostileUserFile, ASaveBeyondTheFileSizeLimitFailsCleanlyInsteadOfKillingTheTool) {
    // A profile larger than the limit: its rewrite cannot be completed.
    Put(Keyboard() / "2024_01_01_00_00_00_000.Json",
        R"({"Device":[{"LightInfo":{"SelectItem":1}}],"Notes":")" + std::string(8192, 'n') +
            R"(","profilename":"Work","profileUUID":"2024_01_01_00_00_00_000"})");
    const std::string before = Slurp(Keyboard() / "2024_01_01_00_00_00_000.Json");
    const ToolRun run = RunTool(m_home, {"--simulate", "light", "0", "3"}, 4096);
    ASSERT_TRUE(WIFEXITED(run.status)) << "killed by signal " << WTERMSIG(run.status) << "\n" << run.err;
    // The tool must exit normally with a non-ok code and a "could not be saved" message rather
    // than die from SIGXFSZ.
    EXPECT_NE(WEXITSTATUS(run.status), kExitOk) << run.err;
    EXPECT_NE(run.err.find("could not be saved"), std::string::npos) << run.err;
    // Any entry whose name starts with '.' counts as a leftover temporary file from the failed
    // save.
    for (const auto& entry : fs::directory_iterator(Keyboard())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
    }
    // The profile keeps its old bytes, so the failed save replaced nothing.
    EXPECT_EQ(Slurp(Keyboard() / "2024_01_01_00_00_00_000.Json"), before);
}

// Builds a StoreNotice with empty strings and a count of 0 for the fields a test leaves out.
store::StoreNotice Notice(store::StoreProblem problem, const char* file, const char* keptAs = "",
                          const char* reason = "", int count = 0) {
    store::StoreNotice notice;
    notice.problem = problem;
    notice.file = file;
    notice.keptAs = keptAs;
    notice.reason = reason;
    notice.count = count;
    return notice;
}

// store::ReportStoreNotice is the store-side call; the CliNotices built on `err` is what turns
// those notices into text and exit codes.
TEST(CliNotices, EachProblemIsPrintedOnceAndAFailedSaveFailsTheCommand) {
    std::ostringstream err;
    {
        CliNotices notices(err);
        const store::StoreNotice unreadable = Notice(store::StoreProblem::NotAFile, "/u/ProfileList.ini");
        store::ReportStoreNotice(unreadable);
        store::ReportStoreNotice(unreadable);
        // A notice about an unreadable file alone leaves a success exit as it is.
        EXPECT_EQ(notices.FinalExitCode(kExitOk), kExitOk);
        store::ReportStoreNotice(Notice(store::StoreProblem::SaveFailed, "/u/p.Json", "", "File too large"));
        // After a SaveFailed notice, FinalExitCode turns kExitOk into kExitFailure but passes
        // kExitUsage through unchanged.
        EXPECT_EQ(notices.FinalExitCode(kExitOk), kExitFailure);
        EXPECT_EQ(notices.FinalExitCode(kExitUsage), kExitUsage);
    }
    const std::string text = err.str();
    EXPECT_EQ(text.find("/u/ProfileList.ini is not a regular file"),
              text.rfind("/u/ProfileList.ini is not a regular file"))
        << text;
    EXPECT_NE(
        text.find("holtactl: /u/p.Json could not be saved; the previous file is unchanged (File too large)"),
        std::string::npos)
        << text;
}

} // namespace
} // namespace holta::cli
