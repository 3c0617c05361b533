// A child process saves a profile, the profile list and a macro in a loop
// through the store's writers and is killed at random moments, or runs out
// of file size; every file it leaves must parse and hold a state it had
// before or after one whole write.
#include "TempFolder.h"
#include "store/BasicProfile.h"
#include "store/JsonFileHelper.h"
#include "store/MacroStore.h"
#include "store/ProcessGuards.h"
#include "store/ProfileList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace holta::store {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

constexpr int kKeyboardKind = 1;

StoreClock FrozenClock() {
    return [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'000)); };
}

// Two versions of everything; a round writes one of them.
struct Version {
    std::uint8_t light;
    std::string name;
    std::vector<MacroEvent> macro;
};

const Version& VersionOf(int round) {
    static const Version a{3, "alpha", {MacroEvent{10, 4, true, 50}, MacroEvent{10, 4, false, 0}}};
    static const Version b{7, "beta", [] {
        std::vector<MacroEvent> events;
        for (std::uint8_t i = 0; i < 200; ++i) {
            events.push_back(MacroEvent{10, static_cast<std::uint8_t>(4 + i % 20), i % 2 == 0, i});
        }
        return events;
    }()};
    return round % 2 == 0 ? a : b;
}

class CrashSafeSaves : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_folder / "keyboard");
        WriteText(m_folder / "default.Json", R"({"Device":[{"LightInfo":{"Light":4,"Speed":2}}]})");
        ASSERT_TRUE(m_list.InitProfileList());
        ASSERT_EQ(m_macros.NewMacro(), 0);
        const auto path = m_list.SelectedProfilePath();
        ASSERT_TRUE(path);
        m_profile.SetProfilePath(*path);
        m_profile.SetDefaultProfilePath(m_folder / "default.Json");
        m_profile.LoadProfile(*path);
        m_files = {*path, m_list.ListFilePath(), *m_macros.MacroFilePath(0)};
        // Record every state a file passes through while the rounds alternate.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(Round(round, [this] { Observe(); }));
        }
    }

    // Saves the profile, renames it (list and profile file) and saves the
    // macro; false when any store reported failure.
    bool Round(int round, const std::function<void()>& after = {}) {
        const Version& v = VersionOf(round);
        LightInfoRecord light = m_profile.ReadLightInfo();
        light.light = v.light;
        m_profile.WriteLightInfo(light);
        bool ok = m_profile.SaveProfile();
        if (after) {
            after();
        }
        ok = m_list.RenameProfile(v.name) == RenameResult::Renamed && ok;
        if (after) {
            after();
        }
        ok = m_macros.SaveMacro(0, v.macro) && ok;
        if (after) {
            after();
        }
        return ok;
    }

    void Observe() {
        for (const fs::path& file : m_files) {
            m_states[file].insert(ReadText(file));
        }
    }

    // Runs `body` in a child process; returns its wait status. With `killAfter`
    // the child is killed that long after it said it had started.
    int RunChild(const std::function<void()>& body, std::optional<std::chrono::microseconds> killAfter) {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "pipe";
            return -1;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            body();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // Every file parses through its reader and holds one of its known states.
    void ExpectWholeFiles(const std::string& when) {
        for (const fs::path& file : m_files) {
            const std::string bytes = ReadText(file);
            if (m_states[file].count(bytes) == 0) {
                ++m_corrupt;
                ADD_FAILURE() << when << ": " << file.filename() << " holds a state no whole write made:\n"
                              << bytes.substr(0, 200);
            }
        }
        const Json::Value profile = ReadJsonFile(m_files[0]);
        const int light = profile["Device"][0]["LightInfo"]["Light"].asInt();
        EXPECT_TRUE(light == VersionOf(0).light || light == VersionOf(1).light) << when;
        const auto profiles = m_list.Profiles();
        EXPECT_TRUE(profiles.size() == 1 &&
                    (profiles[0].name == VersionOf(0).name || profiles[0].name == VersionOf(1).name))
            << when;
        const auto events = m_macros.ReadMacroEvents(0);
        EXPECT_TRUE(events == VersionOf(0).macro || events == VersionOf(1).macro) << when;
    }

    // Files in the folder other than the three and the list of macros.
    std::vector<std::string> StrayFiles() const {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(m_folder / "keyboard")) {
            const fs::path& p = entry.path();
            if (std::find(m_files.begin(), m_files.end(), p) == m_files.end() && p != m_macros.ListFilePath()) {
                stray.push_back(p.filename().string());
            }
        }
        return stray;
    }

    TempFolder m_temp;
    fs::path m_folder = m_temp.Path();
    CProfileList m_list{kKeyboardKind, m_folder / "keyboard", m_folder / "default.Json", FrozenClock()};
    CMacroStore m_macros{m_folder / "keyboard", FrozenClock()};
    CBasicProfiledata m_profile;
    std::vector<fs::path> m_files;
    std::map<fs::path, std::set<std::string>> m_states;
    int m_corrupt = 0;
};

TEST_F(CrashSafeSaves, KilledAtRandomMomentsLeavesOldOrNewFiles) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delay(0, 3000);
    constexpr int kKills = 200;
    int killed = 0;
    int midWrite = 0; // kills that left a writer's temporary file: they hit a save part way
    for (int run = 0; run < kKills; ++run) {
        const int status = RunChild(
            [this, run] {
                for (int round = run;; ++round) {
                    (void)Round(round);
                }
            },
            std::chrono::microseconds(delay(random)));
        killed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;
        ExpectWholeFiles("after kill " + std::to_string(run));
        if (m_corrupt > 0) {
            break;
        }
        // What a kill leaves besides the files is only our temporary files,
        // and the clean-up at start removes every one of them.
        if (const auto stray = StrayFiles(); !stray.empty()) {
            ++midWrite;
            for (const std::string& name : stray) {
                EXPECT_TRUE(IsOurTempFileName(name)) << name;
            }
            EXPECT_EQ(RemoveStaleTempFiles({m_folder / "keyboard"}, std::chrono::system_clock::now() +
                                                                        std::chrono::seconds(1)),
                      static_cast<int>(stray.size()));
            EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
        }
    }
    RecordProperty("kills", killed);
    RecordProperty("kills_mid_write", midWrite);
    RecordProperty("corrupt_files", m_corrupt);
    EXPECT_EQ(killed, kKills);
    EXPECT_GT(midWrite, 0) << "no kill landed inside a save";
    EXPECT_EQ(m_corrupt, 0);
    EXPECT_TRUE(Round(0));
    ExpectWholeFiles("after a last whole round");
}

TEST_F(CrashSafeSaves, FullDiskFailsTheSavesAndKeepsEveryFile) {
    const std::map<fs::path, std::string> before = [this] {
        std::map<fs::path, std::string> bytes;
        for (const fs::path& file : m_files) {
            bytes[file] = ReadText(file);
        }
        return bytes;
    }();
    // Below the size of every file: each write stops part way.
    const auto fullDisk = [] {
        IgnoreFileSizeSignal();
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    // Left to finish: every save reports failure and cleans up after itself.
    const int status = RunChild(
        [&] {
            fullDisk();
            for (int round = 1; round < 40; ++round) {
                if (Round(round)) {
                    ::_exit(3);
                }
            }
        },
        std::nullopt);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save reported success on a full disk";
    for (const fs::path& file : m_files) {
        EXPECT_EQ(ReadText(file), before.at(file)) << file.filename();
    }
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});

    // Killed at random moments while the disk is full.
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int run = 0; run < 100; ++run) {
        (void)RunChild(
            [&] {
                fullDisk();
                for (int round = 1;; ++round) {
                    (void)Round(round);
                }
            },
            std::chrono::microseconds(delay(random)));
        for (const fs::path& file : m_files) {
            if (ReadText(file) != before.at(file)) {
                ++m_corrupt;
                ADD_FAILURE() << "run " << run << ": " << file.filename() << " changed on a full disk";
            }
        }
        if (m_corrupt > 0) {
            break;
        }
    }
    EXPECT_EQ(m_corrupt, 0);
    ExpectWholeFiles("after the full-disk runs");
}

} // namespace
} // namespace holta::store
