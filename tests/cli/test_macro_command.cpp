/*
 * Tests RunMacro, which reads a .mac JSON file and writes its events into slot 0 of the simulated
 * keyboard's macro area. WriteMacro builds well-formed files from MacroEvent values through the
 * store's own serialiser, while the refusal cases write raw, damaged text. Checks cover the exact
 * leading image bytes, the printed image size, an image that doesn't fit, refusals that leave the
 * macro area unchanged, clamping of a delay above 16 bits with a warning, and argument errors. In
 * the success cases the macro file must also stay byte-identical.
 */
#include "cli/CliCommands.h"
#include "cli/MacroCommand.h"
#include "store/JsonFileHelper.h"
#include "store/MacroEvent.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace holta::cli {
namespace {

namespace fs = std::filesystem;

// A folder named by the process id, created on construction and removed with its contents on
// destruction, ignoring errors.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("holtactl-macro-test-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Always writes "combo.mac", so a second call in the same folder replaces the first file;
// EXPECT_TRUE is used because gtest's ASSERT macros cannot appear in a function that returns a
// value.
fs::path WriteMacro(const fs::path& folder, const std::vector<store::MacroEvent>& events) {
    Json::Value document(Json::objectValue);
    document["MacroName"] = "Combo";
    document["Guid"] = "2026_01_02_03_04_05_006";
    document["Events"] = Json::Value(Json::arrayValue);
    for (const store::MacroEvent& event : events) {
        document["Events"].append(store::MacroEventToJson(event));
    }
    document["Version"] = 64;
    const fs::path file = folder / "combo.mac";
    EXPECT_TRUE(store::WriteJsonFile(file, document));
    return file;
}

TEST(MacroCommand, WritesTheMacroIntoSlotZero) {
    TempDir dir;
    // A down 50 ms, A up: 16 + 2 + 4 + 8 = 30 bytes.
    const fs::path file = WriteMacro(dir.path, {{10, 0x04, true, 50}, {10, 0x04, false, 0}});
    const std::string before = ReadAll(file);
    CliSession session(true);
    std::ostringstream out, err;
    ASSERT_EQ(RunMacro(session, {"0", file.string()}, out, err), kExitOk) << err.str();
    // The printed image size must match the 30 bytes worked out in the comment above.
    EXPECT_NE(out.str().find("image 30 bytes"), std::string::npos) << out.str();
    const auto area = session.Simulation()->keyboard->MacroArea();
    const std::vector<std::uint8_t> expected{0xAA, 0x55, 30,   0, 1,    0,    0,  0, 0,    0,
                                             0,    0,    0,    0, 0,    0,    18, 0, 2,    0,
                                             0,    0,    0x32, 0, 0x8A, 0x04, 0,  0, 0x0A, 0x04};
    // Only the first 30 bytes of the area are compared; the rest of the area is not checked.
    ASSERT_GE(area.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::uint8_t>(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(expected.size())),
        expected);
    // RunMacro only reads the file, so its bytes are unchanged.
    EXPECT_EQ(ReadAll(file), before) << "the macro file is only read";
}

TEST(MacroCommand, TooLargeSendsNothing) {
    TempDir dir;
    // The simulated keyboard's area is 32 × 128 bytes: 1100 steps do not fit.
    const fs::path file = WriteMacro(dir.path, std::vector<store::MacroEvent>(1100, {10, 0x04, true, 1}));
    CliSession session(true);
    const auto before = session.Simulation()->keyboard->MacroArea();
    std::ostringstream out, err;
    // An image that doesn't fit is refused with kExitFailure, and the area is identical to its
    // state before the run.
    EXPECT_EQ(RunMacro(session, {"0", file.string()}, out, err), kExitFailure);
    EXPECT_NE(err.str().find("events too many"), std::string::npos) << err.str();
    EXPECT_EQ(session.Simulation()->keyboard->MacroArea(), before);
}

struct HostileMacro {
    const char* name;
    const char* document;
    const char* message;
};

class MacroCommandRefusals : public ::testing::TestWithParam<HostileMacro> {};

TEST_P(MacroCommandRefusals, NothingReachesTheKeyboard) {
    TempDir dir;
    const fs::path file = dir.path / "hostile.mac";
    // The document is written raw, bypassing WriteMacro, so malformed JSON and out-of-range values
    // reach the command's own checks.
    std::ofstream(file) << GetParam().document;
    CliSession session(true);
    const auto before = session.Simulation()->keyboard->MacroArea();
    std::ostringstream out, err;
    EXPECT_EQ(RunMacro(session, {"0", file.string()}, out, err), kExitFailure);
    // The message must name both the file and the specific problem, and nothing goes to standard
    // output.
    EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(session.Simulation()->keyboard->MacroArea(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MacroCommandRefusals,
    ::testing::Values(
        HostileMacro{"Truncated", R"({"Events":[{"Type":10,"Button":4,"Action":"do)", "is not a macro file"},
        HostileMacro{"UnknownType", R"({"Events":[{"Type":77,"Button":4,"Action":"down","Delay":"1"}]})",
                     "\"Type\" is 77"},
        HostileMacro{"ButtonOutOfRange", R"({"Events":[{"Type":10,"Button":999,"Action":"down","Delay":"1"}]})",
                     "\"Button\" is 999"},
        HostileMacro{"NegativeDelay", R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"-5"}]})",
                     "negative delay"}),
    [](const auto& p) { return std::string(p.param.name); });

// 70000 is above 65535, the largest 16-bit value; the command still succeeds, warns with the
// file's path and writes 0xFF 0xFF at the two bytes checked.
TEST(MacroCommand, DelayAboveSixteenBitsPlaysAsTheLongestWithAWarning) {
    TempDir dir;
    const fs::path file = WriteMacro(dir.path, {{10, 0x04, true, 70000}, {10, 0x04, false, 0}});
    CliSession session(true);
    std::ostringstream out, err;
    ASSERT_EQ(RunMacro(session, {"0", file.string()}, out, err), kExitOk) << err.str();
    EXPECT_NE(err.str().find("warning: " + file.string()), std::string::npos) << err.str();
    const auto area = session.Simulation()->keyboard->MacroArea();
    EXPECT_EQ(area[22], 0xFF);
    EXPECT_EQ(area[23], 0xFF);
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    int exit;
};

class MacroCommandErrors : public ::testing::TestWithParam<BadCase> {};

// Every case must print an explanation on standard error and nothing on standard output.
TEST_P(MacroCommandErrors, ExplainAndExit) {
    CliSession session(true);
    std::ostringstream out, err;
    EXPECT_EQ(RunMacro(session, GetParam().args, out, err), GetParam().exit);
    EXPECT_FALSE(err.str().empty());
    EXPECT_TRUE(out.str().empty());
}

// A missing file or wrong argument count is a usage error; a file that isn't a macro, or slot 4,
// which isn't a keyboard, fails instead, and an unknown slot 99 is again a usage error.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroCommandErrors,
    ::testing::Values(
        BadCase{"NoFile", {"0", "/nonexistent/x.mac"}, kExitUsage}, BadCase{"MissingFile", {"0"}, kExitUsage},
        BadCase{"ExtraArgument", {"0", "a.mac", "b"}, kExitUsage},
        BadCase{"NotAMacro", {"0", HOLTA_SOURCE_DATA_DIR "/DefaultData/Language.config"}, kExitFailure},
        BadCase{
            "NotAKeyboard", {"4", HOLTA_SOURCE_DATA_DIR "/../tests/cli/data/two_steps.mac"}, kExitFailure},
        BadCase{"UnknownSlot", {"99", HOLTA_SOURCE_DATA_DIR "/../tests/cli/data/two_steps.mac"}, kExitUsage}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace holta::cli
