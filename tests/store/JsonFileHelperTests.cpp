/*
 * Tests the JSON file layer: the exact styled text it writes, the status it gives for each kind of
 * text read, and how an unparsable file is kept aside before a rewrite. It also covers timestamp
 * names and their uniqueness, file titles and safe stems, and the clamping conversions in json::.
 * Atomic writes are checked under WriteFault values, a file size limit, folder targets and
 * permission changes. Each test works in its own TempFolder, and the parameterized suites supply
 * PrintTo so that failing cases show readable labels.
 */
#include "TempFolder.h"
#include "store/AtomicFile.h"
#include "store/FileNames.h"
#include "store/JsonAccess.h"
#include "store/JsonFileHelper.h"

#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace holta::store {

// Declared in holta::store, beside the enum, so gtest finds it by argument-dependent lookup; any
// value other than FailWhileWriting prints as FailBeforeRename.
void PrintTo(WriteFault fault, std::ostream* os) {
    *os << (fault == WriteFault::FailWhileWriting ? "FailWhileWriting" : "FailBeforeRename");
}

namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Keys sort by byte value, so "B" (0x42) comes before "a" (0x61). A short array stays on one line
// as "[ 1, 2 ]", indentation is three spaces, and every line ends in CRLF, the last one included.
TEST(JsonFileHelper, WritesStyledTextWithCrLfAndKeysInByteOrder) {
    TempFolder folder;
    Json::Value doc;
    doc["b"] = 1;
    doc["a"].append(1);
    doc["a"].append(2);
    doc["c"]["x"] = "y";
    doc["B"] = true;
    ASSERT_TRUE(WriteJsonFile(folder / "doc.json", doc));
    EXPECT_EQ(ReadText(folder / "doc.json"), "{\r\n"
                                             "   \"B\" : true,\r\n"
                                             "   \"a\" : [ 1, 2 ],\r\n"
                                             "   \"b\" : 1,\r\n"
                                             "   \"c\" : {\r\n"
                                             "      \"x\" : \"y\"\r\n"
                                             "   }\r\n"
                                             "}\r\n");
}

// The round trip includes a null array element and a negative number; EXPECT_EQ compares the whole
// value tree.
TEST(JsonFileHelper, ReadsWhatItWrote) {
    TempFolder folder;
    Json::Value doc;
    doc["name"] = "Gäming ☆";
    doc["list"].append(Json::Value());
    doc["list"].append(-5);
    ASSERT_TRUE(WriteJsonFile(folder / "a.json", doc));
    EXPECT_EQ(ReadJsonFile(folder / "a.json"), doc);
}

struct ReadCase {
    const char* text;
    JsonReadStatus status;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << test::Label(c.text);
}

class ReadStatusTest : public ::testing::TestWithParam<ReadCase> {};

// Whatever the text, the read must return a status instead of failing; for any status other than
// Ok the value must also be null.
TEST_P(ReadStatusTest, NeverFailsAndReportsWhy) {
    TempFolder folder;
    WriteText(folder / "f.json", GetParam().text);
    const JsonReadResult result = ReadJsonFileWithStatus(folder / "f.json");
    EXPECT_EQ(result.status, GetParam().status);
    if (result.status != JsonReadStatus::Ok) {
        EXPECT_TRUE(result.value.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadStatusTest,
    ::testing::Values(ReadCase{"", JsonReadStatus::Empty}, ReadCase{"{\"a\":1}", JsonReadStatus::Ok},
                      ReadCase{"{\r\n  // note\r\n  \"a\" : 1 /* c */\r\n}\r\n", JsonReadStatus::Ok},
                      ReadCase{"{\"a\":", JsonReadStatus::Unparsable},
                      ReadCase{"\xEF\xBB\xBF garbage", JsonReadStatus::Unparsable}));

TEST(JsonFileHelper, MissingFileReadsAsNull) {
    TempFolder folder;
    const JsonReadResult result = ReadJsonFileWithStatus(folder / "nothing.json");
    EXPECT_EQ(result.status, JsonReadStatus::Missing);
    EXPECT_TRUE(result.value.isNull());
}

// 100000 opening brackets must be rejected with a status instead of exhausting the stack during
// parsing.
TEST(JsonFileHelper, DeeplyNestedDocumentIsUnparsableNotACrash) {
    const std::string text = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(ParseJsonText(text).status, JsonReadStatus::Unparsable);
}

// An older p.Json.unreadable is not overwritten; the new copy takes the suffix .1. The original
// path is removed so the caller can write a fresh file there.
TEST(JsonFileHelper, ReadForRewriteKeepsAnUnparsableFileAside) {
    TempFolder folder;
    WriteText(folder / "p.Json", "{ broken");
    WriteText(folder / "p.Json.unreadable", "older damage");
    EXPECT_TRUE(ReadJsonFileForRewrite(folder / "p.Json").isNull());
    EXPECT_FALSE(std::filesystem::exists(folder / "p.Json"));
    EXPECT_EQ(ReadText(folder / "p.Json.unreadable"), "older damage");
    EXPECT_EQ(ReadText(folder / "p.Json.unreadable.1"), "{ broken");
}

// tm_year counts from 1900 and tm_mon from zero, so 2 becomes "03"; tm_isdst -1 lets mktime
// decide. The 42 ms are padded to "042".
TEST(JsonFileHelper, TimeStampNameHasTheStoredForm) {
    std::tm local{};
    local.tm_year = 2019 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 1;
    local.tm_isdst = -1;
    const auto when =
        std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(42);
    EXPECT_EQ(MakeTimeStampName(when), "2019_03_07_09_05_01_042");
}

// Both the folder and the extension are dropped; a bare name comes back unchanged.
TEST(JsonFileHelper, FileTitleDropsFolderAndExtension) {
    EXPECT_EQ(GetFileTitle("/home/u/Gaming.json"), "Gaming");
    EXPECT_EQ(GetFileTitle("Gaming"), "Gaming");
}

// Atomic writes: whatever goes wrong, the previous file stays byte-identical.
class AtomicWriteFault : public ::testing::TestWithParam<WriteFault> {};

// After either WriteFault the old bytes remain. The folder holds exactly one entry, so no
// temporary file is left behind.
TEST_P(AtomicWriteFault, LeavesThePreviousFileIntact) {
    TempFolder folder;
    WriteText(folder / "ProfileList.ini", "previous content\r\n");
    EXPECT_FALSE(WriteFileAtomically(folder / "ProfileList.ini", std::string(10000, 'x'), GetParam()));
    EXPECT_EQ(ReadText(folder / "ProfileList.ini"), "previous content\r\n");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, AtomicWriteFault,
                         ::testing::Values(WriteFault::FailWhileWriting, WriteFault::FailBeforeRename));

// The limit is 1024 bytes, and 1000 macro entries exceed it. The old limit and signal handler are
// restored before the result is checked, so a failing expectation cannot leave them changed for
// later tests.
TEST(AtomicWrite, FullDiskLeavesThePreviousFileIntact) {
    TempFolder folder;
    WriteText(folder / "macro.config", "old");
    // A file size limit makes write() fail with EFBIG, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; ignoring it turns the oversized write into an ordinary
    // EFBIG error.
    auto* const previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Json::Value big;
    for (int i = 0; i < 1000; ++i) {
        big["MacroInfo"][i]["MacroName"] = "macro_" + std::to_string(i);
    }
    const bool written = WriteJsonFile(folder / "macro.config", big);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(folder / "macro.config"), "old");
}

// A folder at the target path makes the write fail and stays a folder; a missing parent folder
// also fails.
TEST(AtomicWrite, TargetThatIsAFolderIsReportedAndKept) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "busy.Json");
    EXPECT_FALSE(WriteJsonFile(folder / "busy.Json", Json::Value(1)));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "busy.Json"));
    EXPECT_FALSE(WriteJsonFile(folder / "no-such-folder" / "x.Json", Json::Value(1)));
}

// Owner-only read and write must survive the replacement while the content changes from "a" to
// "b".
TEST(AtomicWrite, ReplacementKeepsThePermissions) {
    TempFolder folder;
    WriteText(folder / "f", "a");
    std::filesystem::permissions(folder / "f",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(folder / "f", "b"));
    EXPECT_EQ(std::filesystem::status(folder / "f").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadText(folder / "f"), "b");
}

struct NameCase {
    const char* name;
    bool safe;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << test::Label(c.name);
}

class SafeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeNameTest, OnlyPlainNamesStayInTheirFolder) {
    EXPECT_EQ(IsSafeFileStem(GetParam().name), GetParam().safe) << GetParam().name;
}

// Timestamps, spaces, parentheses, non-ASCII text and "..x" are accepted. Empty, ".", "..",
// anything containing a slash or backslash, absolute paths and a newline are rejected.
INSTANTIATE_TEST_SUITE_P(Names, SafeNameTest,
                         ::testing::Values(NameCase{"2019_03_07_09_05_01_042", true},
                                           NameCase{"Gaming (1)", true}, NameCase{"名前", true},
                                           NameCase{"..x", true}, NameCase{"", false}, NameCase{".", false},
                                           NameCase{"..", false}, NameCase{"../x", false},
                                           NameCase{"a/b", false}, NameCase{"..\\..\\x", false},
                                           NameCase{"/etc/passwd", false}, NameCase{"a\nb", false}));

// The clock is frozen at ...998 ms. With the first name's file present, the second name is one
// millisecond later (999). When the predicate also marks that one taken, the third is two
// milliseconds later, 1'600'000'001'000, which crosses into the next second.
TEST(UniqueTimeStamp, SameMillisecondGetsTheNextFreeOne) {
    TempFolder folder;
    const auto fixed = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'600'000'000'998));
    const StoreClock clock = [fixed] { return fixed; };
    const std::string first = MakeUniqueTimeStampName(clock, folder.Path(), ".Json");
    WriteText(folder / (first + ".Json"), "{}");
    const std::string second = MakeUniqueTimeStampName(clock, folder.Path(), ".Json");
    EXPECT_NE(first, second);
    EXPECT_EQ(second, MakeTimeStampName(fixed + std::chrono::milliseconds(1)));
    // Identifiers already handed out but without a file yet count as taken too.
    const std::string third = MakeUniqueTimeStampName(clock, folder.Path(), ".Json",
                                                      [&](const std::string& n) { return n == second; });
    EXPECT_EQ(third, MakeTimeStampName(fixed + std::chrono::milliseconds(2)));
}

// Expected results of json::ToInt, ToByte and ToBool for the value under "v".
struct ConversionCase {
    const char* json;
    std::int64_t asInt;
    std::uint8_t asByte;
    bool asBool;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << test::Label(c.json);
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, WrongTypesReadAsDefaultsAndNumbersNeverWrap) {
    const Json::Value value = ParseJsonText(GetParam().json).value["v"];
    EXPECT_EQ(json::ToInt(value), GetParam().asInt);
    EXPECT_EQ(json::ToByte(value), GetParam().asByte);
    EXPECT_EQ(json::ToBool(value), GetParam().asBool);
}

// Bytes clamp to the range 0 to 255 (300 gives 255, -1 gives 0) and 2.9 truncates to 2. ±1e300 and
// 18446744073709551615 saturate at the int64 limits. Strings such as "12", arrays, objects and
// null read as 0 and false rather than being converted; true reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Values, ConversionTest,
    ::testing::Values(ConversionCase{R"({"v":7})", 7, 7, true}, ConversionCase{R"({"v":300})", 300, 255, true},
                      ConversionCase{R"({"v":-1})", -1, 0, true},
                      ConversionCase{R"({"v":"12"})", 0, 0, false},
                      ConversionCase{R"({"v":[1]})", 0, 0, false}, ConversionCase{R"({"v":{}})", 0, 0, false},
                      ConversionCase{R"({"v":true})", 1, 1, true}, ConversionCase{R"({"v":2.9})", 2, 2, true},
                      ConversionCase{R"({"v":1e300})", INT64_MAX, 255, true},
                      ConversionCase{R"({"v":-1e300})", INT64_MIN, 0, true},
                      ConversionCase{R"({"v":18446744073709551615})", INT64_MAX, 255, true},
                      ConversionCase{R"({"v":null})", 0, 0, false}));

} // namespace
} // namespace holta::store
