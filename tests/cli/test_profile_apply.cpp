/*
 * Tests RunProfile's "apply" subcommand, which reads a keyboard profile file and downloads it to
 * the simulated keyboard in slot 0. Most cases load the shipped keyboard.Json, change one member
 * in memory and write the copy to a temporary folder; the applied file must stay byte-identical.
 * KeyboardMemory snapshots the key table, the settings record, the macro area and eight colour
 * banks. A refused file must therefore leave all of them unchanged and report that nothing was
 * sent. Argument errors are split between usage exits (a missing file, an unknown subcommand) and
 * failure exits (the wrong kind of file or device).
 */
#include "UserDataFolder.h"
#include "cli/CliCommands.h"
#include "cli/ProfileApply.h"
#include "sim/FactoryLayout.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <json/json.h>
#include <sstream>

namespace holta::cli {
namespace {

namespace fs = std::filesystem;

fs::path ShippedKeyboardProfile() {
    return fs::path(HOLTA_SOURCE_DATA_DIR) / "DefaultData" / "keyboard.Json";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder named by the process id, created on construction and removed recursively on
// destruction, ignoring errors.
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
    // The test requires the shipped profile to already hold an integer here before overwriting it.
    Json::Value& key = profile["Device"][0]["KeyList"][64]["Assignment"];
    ASSERT_TRUE(key.isIntegral());
    // Packs the three code bytes as type × 65536 + code1 × 256 + code2: 0x20 × 65536 = 2 097 152,
    // plus 5, gives 2 097 157.
    key = 0x20 * 65536 + 0x00 * 256 + 0x05;
    UserDataFolder userData;
    TempDir dir;
    const fs::path file = dir.path / "edited.Json";
    std::ofstream(file) << profile.toStyledString();
    const std::string before = ReadAll(file);

    CliSession session(true);
    std::ostringstream out, err;
    ASSERT_EQ(RunProfile(session, {"0", "apply", file.string()}, out, err), kExitOk) << err.str();
    const auto table = session.Simulation()->keyboard->KeyTable();
    // The key table holds three bytes per keyboard position, so layout index 64 is mapped to its
    // position k, and the type byte is at 3k and code2 at 3k + 2.
    const std::size_t k = sim::KeyboardPositionOfLayout(64);
    EXPECT_EQ(table[3 * k], 0x20);
    EXPECT_EQ(table[3 * k + 2], 0x05);
    EXPECT_EQ(ReadAll(file), before) << "the profile file is only read";
}

// A key given another key's code is found again by a later apply: the
// keyboard then holds that code twice, and only the remembered position tells
// them apart, so applying the shipped profile gives back the factory table.
TEST(ProfileApply, RemappedKeyIsFoundAgainByTheNextApply) {
    UserDataFolder userData;
    Json::Value profile;
    std::ifstream in(ShippedKeyboardProfile());
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &profile, nullptr));
    // Layout position 64 is A; give it B (usage 0x05), which B's own key keeps.
    profile["Device"][0]["KeyList"][64]["Assignment"] = 0x20 * 65536 + 0x05;
    TempDir dir;
    const fs::path remapped = dir.path / "remapped.Json";
    std::ofstream(remapped) << profile.toStyledString();

    CliSession session(true);
    // The factory table is captured before any apply so that it can be compared after both runs.
    const auto factory = session.Simulation()->keyboard->KeyTable();
    std::ostringstream out, err;
    ASSERT_EQ(RunProfile(session, {"0", "apply", remapped.string()}, out, err), kExitOk) << err.str();
    ASSERT_NE(session.Simulation()->keyboard->KeyTable(), factory);

    ASSERT_EQ(RunProfile(session, {"0", "apply", ShippedKeyboardProfile().string()}, out, err), kExitOk)
        << err.str();
    // `out` and `err` are shared by both runs, so the empty `err` means neither apply printed a
    // message.
    EXPECT_EQ(session.Simulation()->keyboard->KeyTable(), factory);
    EXPECT_EQ(err.str(), "");
}

// Everything a profile download could change on the simulated keyboard.
std::vector<std::vector<std::uint8_t>> KeyboardMemory(const CliSession& session) {
    const sim::SimFirmware& keyboard = *session.Simulation()->keyboard;
    // The settings are read from 0 to 128 here, wider than the 26 used by the light tests, so that
    // any settings byte a download changes shows up.
    std::vector<std::vector<std::uint8_t>> memory{keyboard.KeyTable(), keyboard.Settings(0, 128),
                                                  keyboard.MacroArea()};
    for (std::size_t bank = 0; bank < 8; ++bank) {
        memory.push_back(keyboard.KeyColours(bank));
    }
    return memory;
}

struct HostileCase {
    const char* name;
    // Written as "Object.Field" under Device[0] and set to 18 446 744 073 709 551 615, the largest
    // 64-bit unsigned value.
    const char* member;   // JSON pointer-like path set in the shipped profile, or nullptr
    const char* document; // the whole file when member is nullptr
    const char* message;
};

class ProfileApplyRefusals : public ::testing::TestWithParam<HostileCase> {};

// A file that fails the check is refused before the first frame: the
// keyboard and the file stay byte-identical and the message names both.
TEST_P(ProfileApplyRefusals, NothingReachesTheKeyboard) {
    const HostileCase& c = GetParam();
    Json::Value profile;
    if (c.member != nullptr) {
        std::ifstream in(ShippedKeyboardProfile());
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &profile, nullptr));
        Json::Value& entry = profile["Device"][0];
        const std::string member = c.member;
        // The text is split at the first dot into object and field; every member in the case table
        // has exactly one dot.
        const auto dot = member.find('.');
        entry[member.substr(0, dot)][member.substr(dot + 1)] = Json::UInt64(18446744073709551615ULL);
    }
    TempDir dir;
    const fs::path file = dir.path / "hostile.Json";
    if (c.member != nullptr) {
        std::ofstream(file) << profile.toStyledString();
    } else {
        std::ofstream(file) << c.document;
    }
    const std::string before = ReadAll(file);

    CliSession session(true);
    const auto memory = KeyboardMemory(session);
    std::ostringstream out, err;
    // A refused file gives kExitFailure, and the message names the file and the problem and says
    // nothing was sent; standard output stays empty, and the keyboard snapshot and the file bytes
    // match what they were before.
    EXPECT_EQ(RunProfile(session, {"0", "apply", file.string()}, out, err), kExitFailure);
    EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("nothing was sent"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_EQ(KeyboardMemory(session), memory);
    EXPECT_EQ(ReadAll(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileApplyRefusals,
    ::testing::Values(HostileCase{"DeviceNumber", nullptr, R"({"Device":42})", "\"Device\" is a number"},
                      HostileCase{"EmptyEntry", nullptr, R"({"Device":[{}]})", "\"LightInfo\" is missing"},
                      HostileCase{"HugeRed", "LightInfo.Red", nullptr, "\"Red\" is 18446744073709551615"},
                      HostileCase{"HugeGroup", "CustomLightMode.CustomLightModeGroupIndex", nullptr,
                                  "\"CustomLightModeGroupIndex\" is 18446744073709551615"},
                      HostileCase{"HugeRepeat", "SystemStages.Repeat", nullptr,
                                  "\"Repeat\" is 18446744073709551615"}),
    [](const auto& p) { return std::string(p.param.name); });

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    int exit;
};

class ProfileApplyErrors : public ::testing::TestWithParam<BadCase> {};

// Only the exit code and a non-empty standard error are checked for these argument errors.
TEST_P(ProfileApplyErrors, ExplainAndLeaveFilesAlone) {
    CliSession session(true);
    std::ostringstream out, err;
    EXPECT_EQ(RunProfile(session, GetParam().args, out, err), GetParam().exit);
    EXPECT_FALSE(err.str().empty());
}

// Slot 4 with a keyboard profile fails as the wrong device, and "load" is refused as an unknown
// subcommand.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileApplyErrors,
    ::testing::Values(BadCase{"NoFile", {"0", "apply", "/nonexistent/x.Json"}, kExitUsage},
                      BadCase{"NotAProfile",
                              {"0", "apply", HOLTA_SOURCE_DATA_DIR "/DefaultData/Language.config"},
                              kExitFailure},
                      BadCase{"NotAKeyboard",
                              {"4", "apply", HOLTA_SOURCE_DATA_DIR "/DefaultData/keyboard.Json"},
                              kExitFailure},
                      BadCase{"Usage", {"0", "load", "x"}, kExitUsage}),
    [](const auto& p) { return p.param.name; });

} // namespace
} // namespace holta::cli
