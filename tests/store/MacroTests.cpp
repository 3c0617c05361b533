/*
 * Checks the macro layer: how one JSON macro event becomes four device bytes, how lists of macros
 * are packed into a length-prefixed device image, and how CMacroStore keeps the macro.config list
 * and the per-macro .mac files in one folder in step. Encoding cases run as a parameterised suite,
 * each named after its JSON text through PrintTo. Store cases build a fresh CMacroStore on a
 * temporary folder with a clock fixed at one instant, so identifiers made back to back still have
 * to differ. Several cases write hostile list entries to show that identifiers leading out of the
 * folder are not followed.
 */
#include "TempFolder.h"
#include "store/JsonFileHelper.h"
#include "store/MacroStore.h"

#include <gtest/gtest.h>

namespace holta::store {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Keeps only the parsed value and ignores the read status, unlike the checking helper in the
// profile tests.
Json::Value Parse(const char* text) {
    return ParseJsonText(text).value;
}

// One encoding case: the JSON text of an event and the four bytes the device should get, the delay
// first in little-endian order, then the type/action byte, then the button byte.
struct EncodeCase {
    const char* event;
    MacroDeviceEvent bytes;
};

// Names each parameterised case after its JSON text rather than a dump of its bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << test::Label(c.event);
}

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, GivesTheDeviceBytes) {
    EXPECT_EQ(EncodeMacroEvent(Parse(GetParam().event)), GetParam().bytes) << GetParam().event;
}

// Worked cases: delay "50" gives 0x32 0x00 and 300 gives 0x2C 0x01. "down" sets the top bit over
// type 10, 0x80|0x0A = 0x8A, while "up" leaves 0x0A. Delays above 65535, including the largest
// 64-bit value, clamp to 0xFF 0xFF, and negative or non-numeric ones become zero. "DOWN" is not
// taken as down, so type 9 stays 0x09. " 12ms" reads as 12. Type 255 keeps its low seven bits,
// 0x7F, and button 511 its low byte, 0xFF. Wrong member types or a non-object give four zeros.
INSTANTIATE_TEST_SUITE_P(
    Events, EncodeTest,
    ::testing::Values(
        EncodeCase{R"({"Type":10,"Button":4,"Action":"down","Delay":"50"})", {0x32, 0x00, 0x8A, 0x04}},
        EncodeCase{R"({"Type":10,"Button":4,"Action":"up","Delay":"50"})", {0x32, 0x00, 0x0A, 0x04}},
        EncodeCase{R"({"Type":1,"Button":1,"Action":"down","Delay":"70000"})", {0xFF, 0xFF, 0x81, 0x01}},
        EncodeCase{R"({"Type":1,"Button":1,"Action":"down","Delay":"-5"})", {0x00, 0x00, 0x81, 0x01}},
        EncodeCase{R"({"Type":1,"Button":1,"Action":"down","Delay":18446744073709551615})", {0xFF, 0xFF, 0x81, 0x01}},
        EncodeCase{R"({"Type":5,"Button":20,"Action":"up","Delay":300})", {0x2C, 0x01, 0x05, 0x14}},
        EncodeCase{R"({"Type":9,"Button":2,"Action":"DOWN","Delay":"abc"})", {0x00, 0x00, 0x09, 0x02}},
        EncodeCase{R"({"Type":4,"Button":3,"Action":"down","Delay":" 12ms"})", {0x0C, 0x00, 0x84, 0x03}},
        EncodeCase{R"({"Type":"10","Button":[4],"Action":1,"Delay":{}})", {0x00, 0x00, 0x00, 0x00}},
        EncodeCase{R"({"Type":255,"Button":511,"Action":"up","Delay":""})", {0x00, 0x00, 0x7F, 0xFF}},
        EncodeCase{R"("not an object")", {0x00, 0x00, 0x00, 0x00}}));

// A down event for type 10, button 0x2C and delay 1234 must survive both the device-byte round
// trip and the JSON round trip, and the JSON form keeps the delay as the string "1234", not a
// number.
TEST(MacroEvent, DeviceFormRoundTrips) {
    const MacroEvent event{10, 0x2C, true, 1234};
    EXPECT_EQ(DecodeMacroEvent(EncodeMacroEvent(event)), event);
    EXPECT_EQ(MacroEventFromJson(MacroEventToJson(event)), event);
    EXPECT_EQ(MacroEventToJson(event)["Delay"], "1234");
}

// Builds count identical events, each type 10 down with delay 1, so every one encodes to four
// bytes and image sizes follow from the count alone.
Json::Value Events(int count) {
    Json::Value events(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        events.append(Parse(R"({"Type":10,"Button":4,"Action":"down","Delay":"1"})"));
    }
    return events;
}

// Layout traced from the expectations: 16 fixed header bytes plus a 2-byte offset per macro give
// 20. Each block is a 4-byte event count followed by 4 bytes per event, so the first block runs
// from 20 to 35 (4+12) and the second from 36 to 59 (4+20), for 60 in all. The header holds 0xAA
// 0x55, the total length 60 as a little-endian 16-bit value, the macro count 2, and the offsets 20
// and 36 at bytes 16 and 18.
TEST(MacroImage, TwoMacrosOfThreeAndFiveEvents) {
    const MacroImage image = BuildEventImage({Events(3), Events(5)}, 128);
    ASSERT_EQ(image.status, MacroImageStatus::Built);
    ASSERT_EQ(image.bytes.size(), 60U);
    const std::vector<std::uint8_t> header{0xAA, 0x55, 60, 0, 2, 0, 0,  0, 0,  0,
                                           0,    0,    0,  0, 0, 0, 20, 0, 36, 0};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), image.bytes.begin()));
    EXPECT_EQ(image.bytes[20], 3);
    EXPECT_EQ(image.bytes[21], 0);
    EXPECT_EQ(image.bytes[22], 0);
    EXPECT_EQ(image.bytes[23], 0);
    EXPECT_EQ(image.bytes[24], 1);    // first event: delay 1
    EXPECT_EQ(image.bytes[26], 0x8A); // type 10, down
    EXPECT_EQ(image.bytes[36], 5);
}

// With a 128-byte limit, the 18 header bytes and the 4-byte count leave room for 26 events (22+104
// = 126), so 30 events are 4 too many, and a too-large result carries no bytes.
TEST(MacroImage, TooLargeReturnsTheSurplus) {
    const MacroImage image = BuildEventImage({Events(30)}, 128);
    EXPECT_EQ(image.status, MacroImageStatus::TooLarge);
    EXPECT_EQ(image.surplusEvents, 4);
    EXPECT_TRUE(image.bytes.empty());
}

// 20000 events need 16+2+4+80000 = 80022 bytes. That is under the 1,000,000 limit but past 65535,
// the most a two-byte length field can record, so the image is refused anyway.
TEST(MacroImage, NeverExceedsWhatItsLengthFieldCanHold) {
    const MacroImage image = BuildEventImage({Events(20000)}, 1'000'000);
    EXPECT_EQ(image.status, MacroImageStatus::TooLarge);
}

// Each store works in the fixture's temporary folder, and its clock returns one fixed instant, so
// GUIDs made in a row cannot differ by time alone.
class MacroStoreFixture : public ::testing::Test {
protected:
    CMacroStore MakeStore() {
        return CMacroStore(m_folder.Path(), [] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'000));
        });
    }
    TempFolder m_folder;
};

// Names are matched ignoring case, so MACRO_1 and macro_3 take 1 and 3. The first new macro is
// macro_2 at index 2, and the next skips to macro_4 at index 3. New entries reach the list only;
// their .mac file appears at first save.
TEST_F(MacroStoreFixture, NewMacrosTakeTheLowestFreeNameAndUniqueIdentifiers) {
    WriteText(m_folder / "macro.config",
              R"({"MacroInfo":[{"MacroName":"MACRO_1","Guid":"a"},{"MacroName":"macro_3","Guid":"b"}]})");
    CMacroStore store = MakeStore();
    EXPECT_EQ(store.NewMacro(), 2);
    EXPECT_EQ(store.NewMacro(), 3);
    const std::vector<MacroListEntry> macros = store.Macros();
    ASSERT_EQ(macros.size(), 4U);
    EXPECT_EQ(macros[2].name, "macro_2");
    EXPECT_EQ(macros[3].name, "macro_4");
    EXPECT_NE(macros[2].guid, macros[3].guid);
    EXPECT_FALSE(std::filesystem::exists(m_folder / (macros[2].guid + ".mac"))); // written at first save
}

// SaveMacro writes the events as JSON together with the list name, the list GUID and Version 64,
// and the events read back through ReadMacroEvents. Saving index 1 when only index 0 exists fails.
TEST_F(MacroStoreFixture, SaveWritesTheMacroFile) {
    CMacroStore store = MakeStore();
    ASSERT_EQ(store.NewMacro(), 0);
    ASSERT_TRUE(store.SaveMacro(0, {MacroEvent{10, 4, true, 50}, MacroEvent{10, 4, false, 0}}));
    const Json::Value file = ReadJsonFile(*store.MacroFilePath(0));
    EXPECT_EQ(file["MacroName"], "macro_1");
    EXPECT_EQ(file["Guid"], store.Macros()[0].guid);
    EXPECT_EQ(file["Version"], 64);
    EXPECT_EQ(file["Events"][0], Parse(R"({"Type":10,"Button":4,"Action":"down","Delay":"50"})"));
    EXPECT_EQ(store.ReadMacroEvents(0).size(), 2U);
    EXPECT_FALSE(store.SaveMacro(1, {}));
}

// Deleting index 1 removes its entry and its .mac file and moves the third entry, unchanged, to
// index 1 with its file kept. Index 2 then no longer exists, so a delete there fails.
TEST_F(MacroStoreFixture, DeletingTheSecondOfThreeRenumbersTheThird) {
    CMacroStore store = MakeStore();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(store.NewMacro());
        ASSERT_TRUE(store.SaveMacro(i, {}));
    }
    const std::vector<MacroListEntry> before = store.Macros();
    ASSERT_TRUE(store.DeleteMacro(1));
    EXPECT_EQ(store.Macros(), (std::vector<MacroListEntry>{before[0], before[2]}));
    EXPECT_FALSE(std::filesystem::exists(m_folder / (before[1].guid + ".mac")));
    EXPECT_TRUE(std::filesystem::exists(m_folder / (before[2].guid + ".mac")));
    EXPECT_FALSE(store.DeleteMacro(2));
}

// Import copies the file byte for byte, CRLF line ends included, but lists it under the next free
// macro_N name rather than the MacroName inside it. Export copies the same bytes back out. A
// failed import leaves the list at two entries.
TEST_F(MacroStoreFixture, ImportCopiesBytesAndListsTheNextFreeName) {
    const std::string original = "{\r\n   \"MacroName\" : \"Combo\",\r\n   \"Events\" : []\r\n}\r\n";
    // Outside the macro folder: a ".mac" file there would count as a listed macro.
    std::filesystem::create_directory(m_folder / "elsewhere");
    WriteText(m_folder / "elsewhere" / "combo.mac", original);
    CMacroStore store = MakeStore();
    ASSERT_TRUE(store.NewMacro());
    EXPECT_EQ(store.ImportMacro(m_folder / "elsewhere" / "combo.mac"), 1);
    EXPECT_EQ(store.MacroNames(), (std::vector<std::string>{"macro_1", "macro_2"}));
    EXPECT_EQ(ReadText(*store.MacroFilePath(1)), original);
    EXPECT_TRUE(store.ExportMacro(1, m_folder / "out.mac"));
    EXPECT_EQ(ReadText(m_folder / "out.mac"), original);
    EXPECT_FALSE(store.ImportMacro(m_folder / "missing.mac"));
    EXPECT_EQ(store.Macros().size(), 2U);
}

// Renaming changes only macro.config: the .mac file still holds the name it was saved with.
TEST_F(MacroStoreFixture, RenameChangesOnlyTheList) {
    CMacroStore store = MakeStore();
    ASSERT_TRUE(store.NewMacro());
    ASSERT_TRUE(store.SaveMacro(0, {}));
    ASSERT_TRUE(store.RenameMacro(0, "Reload"));
    EXPECT_EQ(store.MacroNames(), std::vector<std::string>{"Reload"});
    EXPECT_EQ(ReadJsonFile(*store.MacroFilePath(0))["MacroName"], "macro_1");
}

// The list points at g1 and g2, at a GUID climbing out of the folder, at an unparsable file, and
// at a file whose event has type 77, button 999 and delay -5. The request also names 9 and -1,
// which are not in the list. Each such request still yields an empty block, so the block count
// matches the request.
TEST_F(MacroStoreFixture, ImageReadsTheListedMacroFiles) {
    WriteText(m_folder / "victim.mac", R"({"Events":[{"Type":1}]})");
    WriteText(m_folder / "macro.config",
              R"({"MacroInfo":[{"MacroName":"a","Guid":"g1"},{"MacroName":"b","Guid":"g2"},
        {"MacroName":"c","Guid":"../victim"},{"MacroName":"d","Guid":"broken"}]})");
    WriteText(m_folder / "g1.mac", R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"50"}]})");
    WriteText(m_folder / "g2.mac", R"({"Events":[{"Type":1,"Button":1,"Action":"down"},
        {"Type":1,"Button":1,"Action":"up"},{"Type":4,"Button":9,"Action":"up","Delay":"99999"}]})");
    WriteText(m_folder / "broken.mac", R"({"Events":[)");
    WriteText(m_folder / "hostile.mac", R"({"Events":[{"Type":77,"Button":999,"Action":"down","Delay":"-5"}]})");
    WriteText(m_folder / "macro.config",
              R"({"MacroInfo":[{"MacroName":"a","Guid":"g1"},{"MacroName":"b","Guid":"g2"},
        {"MacroName":"c","Guid":"../victim"},{"MacroName":"d","Guid":"broken"},{"MacroName":"e","Guid":"hostile"}]})");
    // Blocks follow the requested order: index 1 (g2, three events) comes first and index 0 (g1,
    // one event) second. The header is 16 + 7×2 = 30 bytes.
    const MacroImage image = MakeStore().BuildMacroImage({1, 0, 2, 3, 4, 9, -1}, 128);
    ASSERT_EQ(image.status, MacroImageStatus::Built);
    // 7 blocks: 3 events, 1 event, then five empty blocks (outside the
    // folder, unparsable, events the device does not know, and two numbers
    // not in the list).
    EXPECT_EQ(image.bytes.size(), 16U + 14 + 28 + 16);
    // The delay above 16 bits plays as the longest delay, never wrapped.
    EXPECT_EQ(image.bytes[30 + 4 + 8], 0xFF);
    EXPECT_EQ(image.bytes[30 + 4 + 9], 0xFF);
    // The first block starts right after the 30-byte header. The second starts after the first
    // block's count and three events, at 30+4+12 = 46. Byte 50 is the low delay byte of g1's
    // event, 50 = 0x32.
    EXPECT_EQ(image.bytes[16], 30);
    EXPECT_EQ(image.bytes[18], 30 + 4 + 12);
    EXPECT_EQ(image.bytes[30], 3);
    EXPECT_EQ(image.bytes[46], 1);
    EXPECT_EQ(image.bytes[50], 0x32);
}

// With no macro.config at all, even though index 0 is asked for, or with an empty list and no
// indexes, nothing is packed and the status says so.
TEST_F(MacroStoreFixture, NothingToSendWithoutAListOrNumbers) {
    EXPECT_EQ(MakeStore().BuildMacroImage({0}, 128).status, MacroImageStatus::NothingToSend);
    WriteText(m_folder / "macro.config", R"({"MacroInfo":[]})");
    EXPECT_EQ(MakeStore().BuildMacroImage({}, 128).status, MacroImageStatus::NothingToSend);
}

// Both entries, a relative climb and an absolute path, are refused for file access, so path
// lookup, save and export fail. Delete still succeeds twice, dropping each list entry without
// touching keep.mac. The store is built before inner and its macro.config exist, so these results
// also need the list to be read when the calls are made.
TEST_F(MacroStoreFixture, GuidThatLeavesTheFolderIsNeverUsed) {
    WriteText(m_folder / "keep.mac", "precious");
    WriteText(m_folder / "macro.config",
              R"({"MacroInfo":[{"MacroName":"x","Guid":"../keep"},{"MacroName":"y","Guid":"/tmp/keep"}]})");
    CMacroStore store(m_folder / "inner");
    std::filesystem::create_directory(m_folder / "inner");
    std::filesystem::copy_file(m_folder / "macro.config", m_folder / "inner" / "macro.config");
    EXPECT_FALSE(store.MacroFilePath(0));
    EXPECT_FALSE(store.SaveMacro(0, {}));
    EXPECT_FALSE(store.ExportMacro(0, m_folder / "out.mac"));
    EXPECT_TRUE(store.DeleteMacro(0));
    EXPECT_TRUE(store.DeleteMacro(0));
    EXPECT_EQ(ReadText(m_folder / "keep.mac"), "precious");
}

// ReadMacroNames reads a list file of any kind: a non-string or missing MacroName becomes an empty
// name, and a missing file gives an empty list.
TEST(MacroNames, ReadsTheReadOnlyListOfOtherKinds) {
    TempFolder folder;
    WriteText(folder / "tilmo_macro.config", R"({"MacroInfo":[{"MacroName":"One"},{"MacroName":2},{}]})");
    EXPECT_EQ(ReadMacroNames(folder / "tilmo_macro.config"), (std::vector<std::string>{"One", "", ""}));
    EXPECT_TRUE(ReadMacroNames(folder / "missing.config").empty());
}

} // namespace
} // namespace holta::store
