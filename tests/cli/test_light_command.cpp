/*
 * Runs RunLight against a simulated session over a UserDataFolder, then checks the simulated
 * keyboard's settings record, the saved profile JSON and the printed text. Effects can be named or
 * numbered, and a name resolves per device: "Static" is 6 on the keyboard and 3 on the pad in slot
 * 8. The --list output, refusal of effects a device lacks, and a table of bad arguments are
 * covered too. For every bad argument, the exit code is checked and the simulated keyboard must
 * have received no frame.
 */
#include "UserDataFolder.h"
#include "cli/CliCommands.h"
#include "cli/LightCommand.h"
#include "store/JsonFileHelper.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace holta::cli {
namespace {

namespace fs = std::filesystem;

TEST(LightCommand, KeyboardGetsTheEffectAndTheProfileKeepsIt) {
    UserDataFolder data;
    CliSession session(true);
    std::ostringstream out, err;
    ASSERT_EQ(
        RunLight(session, {"0", "3", "--color", "00ff80", "--brightness", "2", "--speed", "4"}, out, err),
        kExitOk)
        << err.str();
    // --brightness 2 shows up at byte 2; byte 3 holds speed inverted as 4 − speed, so --speed 4
    // gives 0; bytes 6–8 take "00ff80" in the order written.
    const auto record = session.Simulation()->keyboard->Settings(0, 26);
    EXPECT_EQ(record[2], 2); // brightness
    EXPECT_EQ(record[3], 0); // 4 - speed
    EXPECT_EQ(record[6], 0x00);
    EXPECT_EQ(record[7], 0xFF);
    EXPECT_EQ(record[8], 0x80);

    // The selected profile holds the same record.
    bool found = false;
    // Every .Json profile in the keyboard folder must hold the new effect; `found` keeps the test
    // from passing over a folder with no profile.
    for (const auto& entry : fs::directory_iterator(data.path / "HOLTA-wvn52" / "keyboard")) {
        if (entry.path().extension() == ".Json") {
            const Json::Value light = store::ReadJsonFile(entry.path())["Device"][0]["LightInfo"];
            EXPECT_EQ(light["SelectItem"].asInt(), 3);
            EXPECT_EQ(light["Green"].asInt(), 255);
            EXPECT_EQ(light["Speed"].asInt(), 4);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(LightCommand, EffectNamesWorkLikeNumbers) {
    UserDataFolder data;
    CliSession session(true);
    // Case, spaces, hyphens and underscores are all accepted in a name; "column-wave" and "Column
    // Wave" both resolve to 1.
    const std::pair<const char*, int> names[] = {{"static", 6},
                                                 {"Column Wave", 1},
                                                 {"column-wave", 1},
                                                 {"FOUR-COLOUR-BREATHING", 26},
                                                 {"reactive_ripple", 8}};
    for (const auto& [name, mode] : names) {
        std::ostringstream out, err;
        ASSERT_EQ(RunLight(session, {"0", name, "--color", "ff0000"}, out, err), kExitOk)
            << name << err.str();
        // The printed "mode N (" shows which number each name resolved to.
        EXPECT_NE(out.str().find("mode " + std::to_string(mode) + " ("), std::string::npos) << out.str();
        // The success line names the profile by its name, not only its file.
        EXPECT_NE(out.str().find("saved in profile \"profile1\""), std::string::npos) << out.str();
    }
    // The last run in the loop used ff0000, so colour byte 6 is 0xFF.
    const auto record = session.Simulation()->keyboard->Settings(0, 26);
    EXPECT_EQ(record[6], 0xFF);
    // The same name is the pad's own number for the pad.
    std::ostringstream out, err;
    // Slot 8 is the pad: the same name resolves there to the pad's number 3.
    ASSERT_EQ(RunLight(session, {"8", "Static"}, out, err), kExitOk) << err.str();
    EXPECT_NE(out.str().find("mode 3 (Static)"), std::string::npos) << out.str();
}

TEST(LightCommand, ListPrintsTheDevicesEffects) {
    UserDataFolder data;
    CliSession session(true);
    std::ostringstream out, err;
    ASSERT_EQ(RunLight(session, {"8", "--list"}, out, err), kExitOk) << err.str();
    // Each list line is the number right-aligned in two columns, two spaces, then the name; no " 9
    // " line means the pad lists exactly modes 0 to 8.
    EXPECT_NE(out.str().find(" 3  Static\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" 8  Off\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find(" 9  "), std::string::npos) << "a pad has nine effects";
    std::ostringstream keyboardOut, keyboardErr;
    ASSERT_EQ(RunLight(session, {"0", "--list"}, keyboardOut, keyboardErr), kExitOk) << keyboardErr.str();
    EXPECT_NE(keyboardOut.str().find(" 6  Static\n"), std::string::npos) << keyboardOut.str();
    // The keyboard list goes up to 30 and marks entries such as Screen colour as not offered,
    // rather than leaving them out.
    EXPECT_NE(keyboardOut.str().find("30  Screen colour  (not offered"), std::string::npos)
        << keyboardOut.str();
}

TEST(LightCommand, AnEffectTheDeviceLacksIsRefused) {
    UserDataFolder data;
    CliSession session(true);
    const auto before = session.Simulation()->keyboard->Settings(0, 26);
    std::ostringstream out, err;
    EXPECT_EQ(RunLight(session, {"0", "paired pulse"}, out, err), kExitUsage); // a pad's effect
    EXPECT_NE(err.str().find("a keyboard has no effect paired pulse"), std::string::npos) << err.str();
    EXPECT_EQ(session.Simulation()->keyboard->Settings(0, 26), before);
}

TEST(LightCommand, MousePadTakesItsModes) {
    UserDataFolder data;
    CliSession session(true);
    std::ostringstream out, err;
    ASSERT_EQ(RunLight(session, {"8", "2", "--color", "ff0000"}, out, err), kExitOk) << err.str();
    EXPECT_NE(out.str().find("mode 2"), std::string::npos);
    std::ostringstream out2, err2;
    // The pad takes mode 2 but refuses 12 as a usage error.
    EXPECT_EQ(RunLight(session, {"8", "12"}, out2, err2), kExitUsage);
}

struct BadArguments {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
};

class LightArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(LightArguments, AreRefusedBeforeAnythingIsSent) {
    UserDataFolder data;
    CliSession session(true);
    // Frames from session setup are cleared, so any frame seen afterwards must have come from the
    // refused command.
    session.Simulation()->keyboard->ClearReceivedFrames();
    std::ostringstream out, err;
    EXPECT_EQ(RunLight(session, GetParam().args, out, err), GetParam().exitCode);
    EXPECT_FALSE(err.str().empty());
    EXPECT_TRUE(session.Simulation()->keyboard->ReceivedFrames().empty());
}

// Bad input is a usage error; only slot 10, which has no lighting, gives kExitFailure. Mode 31 is
// one past the keyboard's highest listed mode, 30.
INSTANTIATE_TEST_SUITE_P(
    Table, LightArguments,
    ::testing::Values(BadArguments{"NoMode", {"0"}, kExitUsage},
                      BadArguments{"ModeTooLarge", {"0", "31"}, kExitUsage},
                      BadArguments{"NoSuchEffect", {"0", "sparkle"}, kExitUsage},
                      BadArguments{"EmptyName", {"0", "--"}, kExitUsage},
                      BadArguments{"ShortColour", {"0", "3", "--color", "fff"}, kExitUsage},
                      BadArguments{"ColourNotHex", {"0", "3", "--color", "gg0000"}, kExitUsage},
                      BadArguments{"BrightnessTooHigh", {"0", "3", "--brightness", "5"}, kExitUsage},
                      BadArguments{"NegativeSpeed", {"0", "3", "--speed", "-1"}, kExitUsage},
                      BadArguments{"UnknownOption", {"0", "3", "--blink", "1"}, kExitUsage},
                      BadArguments{"MissingValue", {"0", "3", "--speed"}, kExitUsage},
                      BadArguments{"UnknownSlot", {"42", "3"}, kExitUsage},
                      BadArguments{"NotLighted", {"10", "3"}, kExitFailure}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace holta::cli
