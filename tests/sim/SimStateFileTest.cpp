/*
 * Checks the file that carries simulated device memory from one run to the next.
 * MakeDefaultSimulation builds devices with factory memory. SaveSimState writes their written
 * areas: settings, key table, macros, key colours and recoil. LoadSimState reads them back into an
 * existing simulation, reports any problem in a message, and otherwise leaves factory memory in
 * place. ChooseSimState turns an optional setting into the file path, and an empty path turns both
 * saving and loading off. The broken-file cases build a header line followed by "device area hex"
 * lines.
 */
#include "sim/SimStateFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace holta::sim {
namespace {

namespace fs = std::filesystem;

// Makes a fresh directory under the system temp folder with mkdtemp, which replaces the XXXXXX in
// place. If it fails, path stays empty.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "holta-sim-state-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        // Owner permissions are restored before removal. Errors go to an ignored error_code so the
        // destructor never throws.
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
};

void Write(const fs::path& file, const std::string& text) {
    // Binary mode writes the text byte for byte, including the NUL and 0xFF bytes of the Binary
    // case.
    std::ofstream(file, std::ios::binary) << text;
}

// The written areas of every simulated device.
std::vector<std::vector<std::uint8_t>> Written(const DefaultSimulation& simulation) {
    // Returns twenty vectors, five areas for each of four devices in a fixed order, so two results
    // compare equal only if every area matches.
    std::vector<std::vector<std::uint8_t>> areas;
    for (const auto& firmware :
         {simulation.keyboard, simulation.mouse, simulation.mousePad, simulation.headset}) {
        const SimMemory memory = firmware->Memory();
        for (const auto* area :
             {&memory.settings, &memory.keyTable, &memory.macros, &memory.keyColours, &memory.recoil}) {
            areas.push_back(*area);
        }
    }
    return areas;
}

// Changes one byte in each written area of the keyboard and the mouse.
void Scribble(const DefaultSimulation& simulation) {
    for (const auto& firmware : {simulation.keyboard, simulation.mouse}) {
        SimMemory memory = firmware->Memory();
        for (auto* area :
             {&memory.settings, &memory.keyTable, &memory.macros, &memory.keyColours, &memory.recoil}) {
            // Areas a device lacks are empty and are skipped. XOR with 0x5A always changes the
            // middle byte, and RestoreMemory writes the changed copy back.
            if (!area->empty()) {
                (*area)[area->size() / 2] ^= 0x5A;
            }
        }
        firmware->RestoreMemory(memory);
    }
}

TEST(SimStateFile, WhatOneRunSavesTheNextReadsBack) {
    TempDir dir;
    // The runtime folder does not exist yet, so saving has to create it.
    const fs::path file = dir.path / "runtime" / "sim-state";
    const DefaultSimulation first = MakeDefaultSimulation();
    Scribble(first);
    std::string message;
    ASSERT_TRUE(SaveSimState(file, first, message)) << message;
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    const DefaultSimulation second = MakeDefaultSimulation();
    // A fresh simulation must differ from the scribbled one, or the equality after loading would
    // prove nothing.
    ASSERT_NE(Written(second), Written(first));
    LoadSimState(file, second, message);
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_EQ(Written(second), Written(first));
    // The information block is the factory's whatever the file says.
    EXPECT_EQ(second.keyboard->InfoBlock(), MakeDefaultSimulation().keyboard->InfoBlock());
}

TEST(SimStateFile, NoneAndAMissingFileGiveFactoryMemoryWithoutAWord) {
    // "none" turns the state file off, and any other text is used as the path.
    EXPECT_TRUE(ChooseSimState(std::string("none")).file.empty());
    EXPECT_EQ(ChooseSimState(std::string("/x/state")).file, fs::path("/x/state"));
    TempDir dir;
    const DefaultSimulation simulation = MakeDefaultSimulation();
    const auto factory = Written(simulation);
    std::string message;
    // A missing file is not an error, so the message stays empty.
    LoadSimState(dir.path / "absent", simulation, message);
    EXPECT_TRUE(message.empty()) << message;
    // With an empty path, load does nothing and save reports success without writing.
    LoadSimState({}, simulation, message);
    EXPECT_TRUE(SaveSimState({}, simulation, message));
    EXPECT_EQ(Written(simulation), factory);
}

TEST(SimStateFile, DefaultLivesInTheRuntimeFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    // An absolute runtime folder gives a default file inside a subfolder of it.
    EXPECT_EQ(ChooseSimState(std::nullopt).file, fs::path("/run/user/1234/holta-wvn52/sim-state"));
    ::setenv("XDG_RUNTIME_DIR", "relative", 1);
    // A relative value is ignored, and no default file is chosen.
    EXPECT_TRUE(ChooseSimState(std::nullopt).file.empty());
    if (saved != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

struct BrokenCase {
    const char* name;
    std::string text;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenStateFile : public ::testing::TestWithParam<BrokenCase> {};

// A broken or hostile file never crashes and never changes memory: the
// devices start from the factory and the message says what was wrong.
TEST_P(BrokenStateFile, FallsBackToFactoryMemoryWithAMessage) {
    TempDir dir;
    const fs::path file = dir.path / "sim-state";
    Write(file, GetParam().text);
    const DefaultSimulation simulation = MakeDefaultSimulation();
    const auto factory = Written(simulation);
    std::string message;
    LoadSimState(file, simulation, message);
    // The message must name both the file and the fallback to factory memory.
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("factory memory"), std::string::npos) << message;
    EXPECT_EQ(Written(simulation), factory);
}

std::string Line(const char* device, const char* area, std::size_t bytes, char digit = '0') {
    // Each byte takes two hex digits, so Line("keyboard", "keys", 512) gives "keyboard keys "
    // followed by 1024 zeros.
    return std::string(device) + " " + area + " " + std::string(2 * bytes, digit) + "\n";
}

const std::string kHeader = "holta-sim-state 1\n";

// Each case's name becomes its test name. The following are all refused: key table lines of 511 or
// 513 bytes where 512 is read, a 65536-byte macros line, non-hex and upper-case digits, an unknown
// device, the "info" area, a colours line for the mouse, and a line with more than three words.
// "Huge" is a file holding 2U << 20 spaces, that is, 2 MiB.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStateFile,
    ::testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"OtherHeader", "holta-sim-state 2\n"},
                      BrokenCase{"Binary", std::string("\0\xff\x01\n", 4)},
                      BrokenCase{"TooShort", kHeader + Line("keyboard", "keys", 511)},
                      BrokenCase{"TooLong", kHeader + Line("keyboard", "keys", 513)},
                      BrokenCase{"Grows", kHeader + Line("keyboard", "macros", 65536)},
                      BrokenCase{"NotHex", kHeader + Line("keyboard", "keys", 512, 'g')},
                      BrokenCase{"UpperHex", kHeader + Line("keyboard", "keys", 512, 'A')},
                      BrokenCase{"UnknownDevice", kHeader + Line("printer", "keys", 512)},
                      BrokenCase{"UnknownArea", kHeader + Line("keyboard", "info", 34)},
                      BrokenCase{"MouseHasNoColours", kHeader + Line("mouse", "colours", 1)},
                      BrokenCase{"ExtraWord", kHeader + "keyboard keys 00 00\n"},
                      // A good first line, then damage: nothing of the file is used.
                      BrokenCase{"HalfGood", kHeader + Line("keyboard", "keys", 512, 'f') + "keyboard\n"},
                      BrokenCase{"Huge", kHeader + std::string(2U << 20, ' ')}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

TEST(SimStateFile, ADirectoryOrUnreadableFileIsReported) {
    TempDir dir;
    const DefaultSimulation simulation = MakeDefaultSimulation();
    std::string message;
    // Passing the directory itself as the file must be reported as not a regular file.
    LoadSimState(dir.path, simulation, message);
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
    // Root ignores permission bits and could still read the file, so the unreadable case runs only
    // for other users.
    if (::geteuid() != 0) {
        const fs::path file = dir.path / "locked";
        Write(file, kHeader);
        fs::permissions(file, fs::perms::none);
        LoadSimState(file, simulation, message);
        EXPECT_NE(message.find("factory memory"), std::string::npos) << message;
    }
}

TEST(SimStateFile, AFailedSaveSaysSoAndLeavesTheOldState) {
    TempDir dir;
    const fs::path file = dir.path / "sim-state";
    Write(file, "old");
    const DefaultSimulation simulation = MakeDefaultSimulation();
    std::string message;
    // A folder where the file's folder should be: nothing can be written.
    EXPECT_FALSE(SaveSimState(file / "inner", simulation, message));
    EXPECT_FALSE(message.empty());
    // The failed save must leave the existing file's contents untouched.
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

} // namespace
} // namespace holta::sim
