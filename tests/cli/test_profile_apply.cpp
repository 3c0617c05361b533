#include "cli/CliCommands.h"
#include "cli/ProfileApply.h"
#include "sim/FactoryLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <json/json.h>
#include <sstream>

namespace holta::cli {
namespace {

namespace fs = std::filesystem;

fs::path ShippedKeyboardProfile() { return fs::path(HOLTA_SOURCE_DATA_DIR) / "DefaultData" / "keyboard.Json"; }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("holtactl-test-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

TEST(ProfileApply, DownloadsTheKeysOfTheFile) {
    // Layout position 64 is A on the default layout; make it B (usage 0x05).
    Json::Value profile;
    std::ifstream in(ShippedKeyboardProfile());
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &profile, nullptr));
    Json::Value& key = profile["Device"][0]["KeyList"][64]["Assignment"];
    ASSERT_TRUE(key.isIntegral());
    key = 0x20 * 65536 + 0x00 * 256 + 0x05;
    TempDir dir;
    const fs::path file = dir.path / "edited.Json";
    std::ofstream(file) << profile.toStyledString();
    const std::string before = ReadAll(file);

    CliSession session(true);
    std::ostringstream out, err;
    ASSERT_EQ(RunProfile(session, {"0", "apply", file.string()}, out, err), kExitOk) << err.str();
    const auto table = session.Simulation()->keyboard->KeyTable();
    const std::size_t k = sim::KeyboardPositionOfLayout(64);
    EXPECT_EQ(table[3 * k], 0x20);
    EXPECT_EQ(table[3 * k + 2], 0x05);
    EXPECT_EQ(ReadAll(file), before) << "the profile file is only read";
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    int exit;
};

class ProfileApplyErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(ProfileApplyErrors, ExplainAndLeaveFilesAlone) {
    CliSession session(true);
    std::ostringstream out, err;
    EXPECT_EQ(RunProfile(session, GetParam().args, out, err), GetParam().exit);
    EXPECT_FALSE(err.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileApplyErrors,
    ::testing::Values(BadCase{"NoFile", {"0", "apply", "/nonexistent/x.Json"}, kExitUsage},
                      BadCase{"NotAProfile", {"0", "apply", HOLTA_SOURCE_DATA_DIR "/DefaultData/Language.config"}, kExitFailure},
                      BadCase{"NotAKeyboard", {"4", "apply", HOLTA_SOURCE_DATA_DIR "/DefaultData/keyboard.Json"}, kExitFailure},
                      BadCase{"Usage", {"0", "load", "x"}, kExitUsage}),
    [](const auto& p) { return p.param.name; });

} // namespace
} // namespace holta::cli
