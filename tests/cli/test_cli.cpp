/*
 * Tests of holtactl's option parsing and commands against a simulated session. They cover options
 * before or after the command, the --sim-state forms, the list and info printouts, simulated
 * memory kept in a state file between sessions, and single-line errors with their exit codes.
 * Output collects what a command writes to stdout and stderr, so each run's text can be matched.
 */
#include "cli/CliCommands.h"
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace holta::cli {
namespace {

struct Output {
    std::ostringstream out;
    std::ostringstream err;
};

TEST(CliOptions, OptionsMayComeBeforeOrAfterTheCommand) {
    std::string error;
    // Options ahead of the command are picked out, and the remaining words become the command and
    // its arguments.
    const auto a = ParseCliOptions({"--simulate", "--trace", "info", "3"}, error);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->simulate);
    EXPECT_TRUE(a->trace);
    EXPECT_EQ(a->command, "info");
    EXPECT_EQ(a->arguments, std::vector<std::string>{"3"});
    // The same option is still recognised after the command and its argument.
    const auto b = ParseCliOptions({"info", "3", "--simulate"}, error);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->simulate);
    // An unknown option is refused, and so is an empty argument list.
    EXPECT_FALSE(ParseCliOptions({"--frobnicate", "list"}, error));
    EXPECT_FALSE(ParseCliOptions({}, error));
}

TEST(Cli, ListShowsEveryConnectedInterface) {
    CliSession session(true);
    Output o;
    EXPECT_EQ(RunList(session, o.out, o.err), kExitOk);
    const std::string text = o.out.str();
    EXPECT_NE(text.find(" 0  keyboard           320f:5055  1  4  command\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 1  keyboard           320f:5055  1  3  event\n"), std::string::npos) << text;
    // The whole output must be exactly eleven lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
}

TEST(Cli, ListSaysSoWhenNoDeviceIsConnected) {
    // A session over an empty transport sees no device. It still exits with kExitOk, writes
    // nothing to stdout and prints one line to stderr.
    CliSession session(std::make_shared<sim::SimTransport>());
    Output o;
    EXPECT_EQ(RunList(session, o.out, o.err), kExitOk);
    EXPECT_TRUE(o.out.str().empty()) << o.out.str();
    EXPECT_EQ(o.err.str(), "holtactl: no device connected\n");
}

TEST(CliOptions, SimStateTakesAFileOrNone) {
    std::string error;
    const auto a = ParseCliOptions({"--simulate", "--sim-state", "/tmp/s", "list"}, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->simState, std::optional<std::string>("/tmp/s"));
    EXPECT_EQ(a->command, "list");
    const auto b = ParseCliOptions({"list", "--simulate", "--sim-state=none"}, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->simState, std::optional<std::string>("none"));
    // --sim-state without a value is refused.
    EXPECT_FALSE(ParseCliOptions({"--simulate", "list", "--sim-state"}, error));
    EXPECT_FALSE(ParseCliOptions({"--sim-state", "/tmp/s", "list"}, error)) << "only with --simulate";
}

// What one run writes to the simulated keyboard the next run reads back.
TEST(Cli, SimulatedMemoryOutlivesTheSession) {
    // The process id keeps parallel runs from sharing a state file; the file is removed at the
    // end.
    const std::string file = ::testing::TempDir() + "holtactl-sim-state-" + std::to_string(::getpid());
    std::vector<std::uint8_t> written;
    {
        CliSession first(true, sim::SimStateChoice{file});
        auto keyboard = first.Simulation()->keyboard;
        sim::SimMemory memory = keyboard->Memory();
        memory.keyTable[0] = 0x42;
        keyboard->RestoreMemory(memory);
        written = keyboard->KeyTable();
        std::string message;
        // The state is saved explicitly before the first session ends.
        ASSERT_TRUE(first.SaveSimulationState(message)) << message;
    }
    CliSession second(true, sim::SimStateChoice{file});
    EXPECT_TRUE(second.SimulationStateMessage().empty()) << second.SimulationStateMessage();
    EXPECT_EQ(second.Simulation()->keyboard->KeyTable(), written);
    // A session without a state file starts from factory memory, which shows that the second
    // session's table came from the file.
    CliSession factory(true);
    EXPECT_NE(factory.Simulation()->keyboard->KeyTable(), written);
    std::remove(file.c_str());
}

TEST(Cli, InfoPrintsTheInformationBlockAndKeyTable) {
    CliSession session(true);
    Output o;
    EXPECT_EQ(RunInfo(session, {"0"}, o.out, o.err), kExitOk) << o.err.str();
    const std::string text = o.out.str();
    EXPECT_NE(text.find("device information block (34 bytes):"), std::string::npos);
    EXPECT_NE(text.find("key table (510 bytes, 170 key positions):"), std::string::npos);
}

// One error case: the test name, the settings arguments, the expected exit code and a piece of
// text the error line must contain.
struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
};

class CliErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CliErrors, ExplainInOneLine) {
    CliSession session(true);
    // With the mouse pad unplugged its slots stay free.
    session.Simulation()->transport->Unplug(session.Simulation()->mousePadNode);
    Output o;
    EXPECT_EQ(RunSettings(session, GetParam().args, o.out, o.err), GetParam().exitCode);
    const std::string err = o.err.str();
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    // The whole explanation must be a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrors,
    ::testing::Values(ErrorCase{"UnknownSlot", {"11"}, kExitUsage, "unknown slot 11 (slots are 0-10)"},
                      ErrorCase{"NotANumber", {"one"}, kExitUsage, "unknown slot one"},
                      ErrorCase{"MissingSlot", {}, kExitUsage, "expected one slot number"},
                      ErrorCase{"NotConnected", {"8"}, kExitFailure, "slot 8 (mousepad): device not connected"}),
    [](const auto& p) { return p.param.name; });

TEST(Cli, CommandFailureNamesItsCode) {
    CliSession session(true);
    // With repeat set, every command the keyboard receives answers with the injected status, not
    // just the first.
    session.Simulation()->keyboard->InjectFault({.kind = sim::SimFault::Kind::Status, .repeat = true, .status = 0xFF});
    Output o;
    EXPECT_EQ(RunSettings(session, {"0"}, o.out, o.err), kExitFailure);
    EXPECT_NE(o.err.str().find("the device rejected the command (-102)"), std::string::npos) << o.err.str();
}

} // namespace
} // namespace holta::cli
