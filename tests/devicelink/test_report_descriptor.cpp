/*
 * Covers ParseReportDescriptor, which turns report descriptor bytes into top-level collections and
 * report fields with bit offsets. It also covers the BuildElements, UnpackReport and FirstUsage
 * chain that decodes reports against a parsed descriptor. A descriptor is parsed once,
 * BuildElements makes the element list for one collection index and report type, and UnpackReport
 * then updates that same list in place for each report, which FirstUsage reads. Three hand-written
 * descriptors are shared inputs and smaller ones are built inline; the last tests cover rejected
 * input, nesting limits and a seeded random run.
 */
#include "devicelink/hid/HidReport.h"
#include "devicelink/hid/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace holta::hid {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Interface 1 of a keyboard: boot-style keyboard (ID 1), consumer control
// with one 16-bit array slot (ID 3), vendor command collection (ID 4).
const Bytes kKeyboardFunctions = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,        // Generic Desktop / Keyboard, Application
    0x85, 0x01,                                // Report ID 1
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,        //   Keyboard page, usages E0..E7
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08,
    0x81, 0x02,                                //   Input (Data, Var): modifiers
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,        //   Input (Const): reserved byte
    0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x26, 0xFF, 0x00,
    0x19, 0x00, 0x2A, 0xFF, 0x00, 0x81, 0x00,  //   Input (Data, Array): 6 keys
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01,
    0x95, 0x05, 0x75, 0x01, 0x91, 0x02,        //   Output (Data, Var): 5 LEDs
    0x95, 0x01, 0x75, 0x03, 0x91, 0x01,        //   Output (Const): padding
    0xC0,
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,        // Consumer / Consumer Control, Application
    0x85, 0x03,                                // Report ID 3
    0x15, 0x00, 0x26, 0xFF, 0xFF,              //   Logical 0..65535 (max written as two signed bytes)
    0x19, 0x00, 0x2A, 0xFF, 0xFF,              //   Usages 0..FFFF
    0x75, 0x10, 0x95, 0x01, 0x81, 0x00,        //   Input (Data, Array)
    0xC0,
    0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01,  // Vendor FF1C / 92, Application
    0x85, 0x04,                                // Report ID 4
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F,
    0x09, 0x01, 0x81, 0x02,                    //   Input: 63 bytes
    0x09, 0x02, 0x91, 0x02,                    //   Output: 63 bytes
    0xC0,
};

// A mouse with report IDs: pointer (ID 1) and system control (ID 2).
const Bytes kMouse = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01,   // Mouse, Application, ID 1
    0x09, 0x01, 0xA1, 0x00,                           //   Pointer, Physical
    0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x05, 0x81, 0x02,               //     5 buttons
    0x75, 0x03, 0x95, 0x01, 0x81, 0x01,               //     padding
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31,
    0x16, 0x01, 0x80, 0x26, 0xFF, 0x7F,               //     -32767..32767
    0x75, 0x10, 0x95, 0x02, 0x81, 0x06,               //     X, Y (Rel)
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7F,
    0x75, 0x08, 0x95, 0x01, 0x81, 0x06,               //     Wheel
    0x0B, 0x38, 0x02, 0x0C, 0x00, 0x81, 0x06,         //     AC Pan as an extended usage
    0xC0, 0xC0,
    0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x02,   // System Control, Application, ID 2
    0x19, 0x81, 0x29, 0x83, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x03, 0x81, 0x02,
    0x95, 0x05, 0x81, 0x01,
    0xC0,
};

// One vendor collection, no report IDs, 64-byte reports.
const Bytes kVendorOnly = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x96, 0x40, 0x00,
    0x09, 0x02, 0x81, 0x02,
    0x09, 0x03, 0x91, 0x02,
    0xC0,
};

// A parse failure is recorded without stopping the test; the empty descriptor returned then fails
// the callers' size checks.
ReportDescriptor Parse(const Bytes& bytes) {
    auto parsed = ParseReportDescriptor(bytes);
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(ReportDescriptor{});
}

TEST(ReportDescriptor, KeyboardInterfaceCollections) {
    const ReportDescriptor d = Parse(kKeyboardFunctions);
    ASSERT_EQ(d.collections.size(), 3u);
    EXPECT_TRUE(d.usesReportIds);

    struct Expected {
        std::uint16_t page, usage;
        std::vector<std::uint8_t> ids;
        std::size_t input, output, feature;
        std::uint16_t number;
    };
    // Lengths include the ID byte. 8 data bytes plus ID give 9 for the keyboard input, one LED
    // byte plus ID gives 2, one 16-bit slot plus ID gives 3, and 63 vendor bytes plus ID give 64.
    // CollectionNumber numbers the three collections 1 to 3.
    const Expected expected[] = {
        {0x0001, 0x06, {1}, 9, 2, 0, 1},
        {0x000C, 0x01, {3}, 3, 0, 0, 2},
        {0xFF1C, 0x92, {4}, 64, 64, 0, 3},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TopLevelCollection& c = d.collections[i];
        EXPECT_EQ(c.usagePage, expected[i].page);
        EXPECT_EQ(c.usage, expected[i].usage);
        EXPECT_EQ(c.reportIds, expected[i].ids);
        EXPECT_EQ(c.inputReportLength, expected[i].input);
        EXPECT_EQ(c.outputReportLength, expected[i].output);
        EXPECT_EQ(c.featureReportLength, expected[i].feature);
        EXPECT_EQ(CollectionNumber(i, d.collections.size()), expected[i].number);
    }
}

TEST(ReportDescriptor, KeyboardFieldsAndOffsets) {
    const ReportDescriptor d = Parse(kKeyboardFunctions);
    // Eight fields: modifiers, reserved byte, key array, LEDs, LED padding, consumer slot, vendor
    // input and vendor output. Constant fields are kept in this list.
    ASSERT_EQ(d.fields.size(), 8u);

    const ReportField& modifiers = d.fields[0];
    EXPECT_EQ(modifiers.type, ReportType::Input);
    EXPECT_EQ(modifiers.reportId, 1);
    // Bit offsets count from after the report ID byte, so the first field of ID 1 starts at 0, the
    // reserved byte at 8 and the keys at 16.
    EXPECT_EQ(modifiers.bitOffset, 0u);
    EXPECT_EQ(modifiers.bitSize, 1u);
    EXPECT_EQ(modifiers.count, 8u);
    EXPECT_TRUE(modifiers.isVariable());
    EXPECT_TRUE(modifiers.hasUsageRange);
    // Range usages are stored with the page in the high 16 bits and the usage in the low 16:
    // keyboard page 0x07 with 0xE0 gives 0x000700E0.
    EXPECT_EQ(modifiers.usageMin, 0x000700E0u);
    EXPECT_EQ(modifiers.usageMax, 0x000700E7u);

    EXPECT_TRUE(d.fields[1].isConstant());
    EXPECT_EQ(d.fields[1].bitOffset, 8u);

    const ReportField& keys = d.fields[2];
    EXPECT_TRUE(keys.isArray());
    EXPECT_EQ(keys.bitOffset, 16u);
    EXPECT_EQ(keys.logicalMax, 255);

    // Output reports of the same ID count from their own start.
    const ReportField& leds = d.fields[3];
    EXPECT_EQ(leds.type, ReportType::Output);
    EXPECT_EQ(leds.usagePage, 0x08);
    EXPECT_EQ(leds.bitOffset, 0u);
    // The LED padding follows the five one-bit LEDs, at bit 5.
    EXPECT_EQ(d.fields[4].bitOffset, 5u);

    // A two-byte 0xFFFF after a non-negative minimum means 65535.
    const ReportField& consumer = d.fields[5];
    EXPECT_EQ(consumer.reportId, 3);
    EXPECT_EQ(consumer.bitOffset, 0u);
    EXPECT_EQ(consumer.logicalMin, 0);
    EXPECT_EQ(consumer.logicalMax, 0xFFFF);
    EXPECT_EQ(consumer.usageMin, 0x000C0000u);
    EXPECT_EQ(consumer.usageMax, 0x000CFFFFu);
    // collection is the zero-based index into d.collections, so the consumer field has 1 while its
    // CollectionNumber is 2.
    EXPECT_EQ(consumer.collection, 1u);

    EXPECT_EQ(d.fields[6].usages, std::vector<std::uint32_t>{0xFF1C0001u});
    EXPECT_EQ(d.fields[7].usages, std::vector<std::uint32_t>{0xFF1C0002u});
    EXPECT_EQ(d.fields[7].collection, 2u);
}

TEST(ReportDescriptor, MouseNestedCollectionsAndExtendedUsage) {
    const ReportDescriptor d = Parse(kMouse);
    ASSERT_EQ(d.collections.size(), 2u);   // the physical collection is not top-level
    EXPECT_EQ(d.collections[0].usage, 0x02);
    // Input length 8: the ID, one byte of buttons and padding, two 16-bit axes, then the wheel and
    // pan bytes.
    EXPECT_EQ(d.collections[0].inputReportLength, 8u);
    EXPECT_EQ(d.collections[1].usage, 0x80);
    EXPECT_EQ(d.collections[1].inputReportLength, 2u);
    EXPECT_EQ(d.collections[1].reportIds, std::vector<std::uint8_t>{2});

    ASSERT_EQ(d.fields.size(), 7u);
    EXPECT_EQ(d.fields[2].bitOffset, 8u);    // X, Y
    EXPECT_EQ(d.fields[2].logicalMin, -32767);
    EXPECT_EQ(d.fields[2].logicalMax, 32767);
    // The wheel starts after 8 button bits and two 16-bit axes, 8 + 32 = 40, and pan follows at
    // 48.
    EXPECT_EQ(d.fields[3].bitOffset, 40u);   // wheel
    EXPECT_EQ(d.fields[3].logicalMin, -127);
    EXPECT_EQ(d.fields[4].bitOffset, 48u);   // pan
    // The extended usage keeps its own page in the high half, 0x000C0238, while the field's
    // usagePage stays the global page 0x01.
    EXPECT_EQ(d.fields[4].usages, std::vector<std::uint32_t>{0x000C0238u});
    EXPECT_EQ(d.fields[4].usagePage, 0x01);
    EXPECT_EQ(d.fields[5].bitOffset, 0u);    // system control, ID 2
}

TEST(ReportDescriptor, SingleCollectionWithoutReportIds) {
    const ReportDescriptor d = Parse(kVendorOnly);
    ASSERT_EQ(d.collections.size(), 1u);
    EXPECT_FALSE(d.usesReportIds);
    const TopLevelCollection& c = d.collections[0];
    EXPECT_EQ(c.usagePage, 0xFF00);
    EXPECT_EQ(c.usage, 0x01);
    EXPECT_TRUE(c.reportIds.empty());
    // The ID byte is counted even without IDs, as the platform's capabilities do.
    EXPECT_EQ(c.inputReportLength, 65u);
    EXPECT_EQ(c.outputReportLength, 65u);
    // A lone collection is numbered 0.
    EXPECT_EQ(CollectionNumber(0, 1), 0);
}

TEST(ReportDescriptor, GlobalAndLocalItemRules) {
    // Push/Pop, a long item, a collection usage from a four-byte usage,
    // designator/string items, delimiters and reserved items.
    const Bytes bytes = {
        0x0B, 0x01, 0x00, 0x0C, 0x00,   // Usage (Consumer:Consumer Control), extended
        0xA1, 0x01,
        0x75, 0x08, 0x95, 0x02,
        0xA4,                           // Push
        0x75, 0x10, 0x95, 0x07,
        0xB4,                           // Pop: size 8, count 2 again
        0xFE, 0x02, 0x10, 0xAA, 0xBB,   // long item, skipped
        0x39, 0x05, 0x79, 0x01,         // designator and string index: ignored
        0xA9, 0x01, 0x09, 0xE9, 0x09, 0xEA, 0xA9, 0x00,   // delimiter set 1
        0xA9, 0x01, 0x09, 0x40, 0xA9, 0x00,               // delimiter set 2: alternatives, ignored
        0x81, 0x02,
        0x0C,                           // reserved item type
        0xC0,
    };
    const ReportDescriptor d = Parse(bytes);
    ASSERT_EQ(d.collections.size(), 1u);
    EXPECT_EQ(d.collections[0].usagePage, 0x0C);
    EXPECT_EQ(d.collections[0].usage, 0x01);
    ASSERT_EQ(d.fields.size(), 1u);
    // Pop brings back the size and count saved by Push, so the field has two 8-bit slots and the
    // input length is those 2 bytes plus the ID byte: 3.
    EXPECT_EQ(d.fields[0].bitSize, 8u);
    EXPECT_EQ(d.fields[0].count, 2u);
    // Only the usages of the first delimiter set are kept.
    EXPECT_EQ(d.fields[0].usages, (std::vector<std::uint32_t>{0xE9, 0xEA}));
    EXPECT_EQ(d.collections[0].inputReportLength, 3u);
}

TEST(ReportDescriptor, SignedBoundsBySize) {
    struct Case {
        Bytes bounds;
        std::int32_t min, max;
    };
    const Case cases[] = {
        {{0x15, 0xFF, 0x25, 0x01}, -1, 1},
        {{0x15, 0x00, 0x25, 0xFF}, 0, 255},            // one-byte 255 after min 0
        {{0x15, 0x81, 0x25, 0x7F}, -127, 127},
        {{0x16, 0x00, 0x80, 0x26, 0xFF, 0x7F}, -32768, 32767},
        {{0x17, 0x00, 0x00, 0x00, 0x80, 0x27, 0xFF, 0xFF, 0xFF, 0x7F}, INT32_MIN, INT32_MAX},
        {{0x15, 0x80, 0x25, 0xFF}, -128, -1},          // negative range stays signed
    };
    // Each case's bounds are spliced between a fixed one-field prefix and suffix, so only the
    // bounds differ between cases.
    for (const Case& c : cases) {
        Bytes bytes = {0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x01};
        bytes.insert(bytes.end(), c.bounds.begin(), c.bounds.end());
        bytes.insert(bytes.end(), {0x09, 0x01, 0x81, 0x02, 0xC0});
        const ReportDescriptor d = Parse(bytes);
        ASSERT_EQ(d.fields.size(), 1u);
        // A one-byte maximum of 0xFF reads as 255 after a minimum of 0 but as -1 after a negative
        // minimum.
        EXPECT_EQ(d.fields[0].logicalMin, c.min);
        EXPECT_EQ(d.fields[0].logicalMax, c.max);
    }
}

TEST(ReportDescriptor, RejectsUnusableInput) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"no collection at all", {0x05, 0x01, 0x09, 0x02}},
        {"main item outside any collection", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        {"collection never closed", {0xA1, 0x01, 0x81, 0x02}},
        {"end collection without collection", {0xA1, 0x01, 0xC0, 0xC0}},
        {"truncated short item", {0xA1, 0x01, 0x26, 0xFF}},
        {"truncated long item", {0xA1, 0x01, 0xFE, 0x05, 0x00, 0x01}},
        {"report ID 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}},
        {"report ID above 255", {0xA1, 0x01, 0x86, 0x00, 0x01, 0xC0}},
        {"fields without and with report IDs",
         {0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0}},
        {"pop without push", {0xA1, 0x01, 0xB4, 0xC0}},
        {"report size above 256 bits", {0xA1, 0x01, 0x76, 0x01, 0x01, 0xC0}},
        {"report count above 4096", {0xA1, 0x01, 0x96, 0x01, 0x10, 0xC0}},
        {"report longer than 4096 bytes", {0xA1, 0x01, 0x75, 0x20, 0x96, 0x00, 0x10, 0x81, 0x02, 0xC0}},
        {"nested delimiter", {0xA1, 0x01, 0xA9, 0x01, 0xA9, 0x01, 0xC0}},
        {"delimiter closed twice", {0xA1, 0x01, 0xA9, 0x01, 0xA9, 0x00, 0xA9, 0x00, 0xC0}},
        {"delimiter open at a main item", {0xA1, 0x01, 0xA9, 0x01, 0x81, 0x02, 0xC0}},
    };
    // Each case must yield no descriptor at all, not a partial one.
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseReportDescriptor(c.bytes).has_value()) << c.what;
    }
}

TEST(ReportDescriptor, RejectsExcessiveNestingAndPushes) {
    Bytes deep;
    // Forty nested collections, each closed again, still exceed the nesting limit.
    for (int i = 0; i < 40; ++i) {
        deep.insert(deep.end(), {0xA1, 0x00});
    }
    for (int i = 0; i < 40; ++i) {
        deep.push_back(0xC0);
    }
    EXPECT_FALSE(ParseReportDescriptor(deep).has_value());

    Bytes pushes = {0xA1, 0x01};
    // Forty pushes inside one collection exceed the push depth.
    pushes.insert(pushes.end(), 40, 0xA4);
    pushes.push_back(0xC0);
    EXPECT_FALSE(ParseReportDescriptor(pushes).has_value());

    // Reports of one ID may grow across many items only up to the limit.
    Bytes many = {0xA1, 0x01, 0x75, 0x08, 0x96, 0x00, 0x02};
    // Nine identical input items on one report: each fits alone, but their sum does not.
    for (int i = 0; i < 9; ++i) {
        many.insert(many.end(), {0x81, 0x02});
    }
    many.push_back(0xC0);
    EXPECT_FALSE(ParseReportDescriptor(many).has_value());
}

// ---- Unpacking -------------------------------------------------------------

std::vector<std::uint16_t> UsagesOf(const HidData& e) {
    // The usages array is filled from the front and ends at the first 0, so a listed usage of 0
    // cannot be told apart from an empty slot.
    std::vector<std::uint16_t> out;
    for (std::uint16_t u : e.usages) {
        if (u == 0) {
            break;
        }
        out.push_back(u);
    }
    return out;
}

TEST(UnpackReport, KeyboardElementsFollowThePlatformParser) {
    const ReportDescriptor d = Parse(kKeyboardFunctions);
    std::vector<HidData> elements = BuildElements(d, 0, ReportType::Input);
    // Modifiers and key array; the reserved byte gives none.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_TRUE(elements[0].isButton);
    EXPECT_EQ(elements[0].usagePage, 0x07);
    EXPECT_EQ(elements[0].usageMin, 0xE0);
    EXPECT_EQ(elements[0].usageMax, 0xE7);
    EXPECT_EQ(elements[1].usageMin, 0x00);
    EXPECT_EQ(elements[1].usageMax, 0xFF);
    // Room for every usage of the page the collection can report at once.
    EXPECT_EQ(elements[0].usages.size(), 14u);
    EXPECT_EQ(elements[1].usages.size(), 14u);

    // ID 1. The modifier byte 0x22 sets bits 1 and 5, giving 0xE1 and 0xE5, and the key slots hold
    // 0x04 and 0x05.
    const Bytes report = {0x01, 0x22, 0x00, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00};   // shifts, A, B
    ASSERT_TRUE(UnpackReport(report, d, elements));
    EXPECT_TRUE(elements[0].isSet);
    EXPECT_EQ(UsagesOf(elements[0]), (std::vector<std::uint16_t>{0xE1, 0xE5}));
    // Each element lists the page's usages within its own range, in report order.
    EXPECT_EQ(UsagesOf(elements[1]), (std::vector<std::uint16_t>{0xE1, 0xE5, 0x04, 0x05}));
    // FirstUsage returns the first listed usage across the elements in order, here the modifiers'
    // 0xE1; with none listed it returns 0, as shown below.
    EXPECT_EQ(FirstUsage(elements), 0xE1);

    // Releasing everything clears the lists.
    ASSERT_TRUE(UnpackReport(Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0}, d, elements));
    EXPECT_TRUE(UsagesOf(elements[1]).empty());
    EXPECT_EQ(FirstUsage(elements), 0);

    const std::vector<HidData> leds = BuildElements(d, 0, ReportType::Output);
    // The padding output gives no element, leaving only the LEDs.
    ASSERT_EQ(leds.size(), 1u);
    EXPECT_EQ(leds[0].usagePage, 0x08);
    EXPECT_EQ(leds[0].usageMax, 0x05);
}

TEST(UnpackReport, ConsumerEventCodeIsTheFirstUsage) {
    const ReportDescriptor d = Parse(kKeyboardFunctions);
    std::vector<HidData> elements = BuildElements(d, 1, ReportType::Input);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].usagePage, 0x0C);
    EXPECT_EQ(elements[0].usageMin, 0x0000);
    EXPECT_EQ(elements[0].usageMax, 0xFFFF);
    // A single 16-bit array slot gives room for one usage.
    ASSERT_EQ(elements[0].usages.size(), 1u);

    const struct {
        Bytes report;
        std::uint16_t code;
    } cases[] = {
        {{0x03, 0x01, 0x04}, 0x0401},
        {{0x03, 0x23, 0x11}, 0x1123},
        {{0x03, 0xFF, 0xFF}, 0xFFFF},
        {{0x03, 0x00, 0x00}, 0x0000},   // usage 0: nothing pressed
    };
    // Slot bytes are little-endian: 0x01 then 0x04 give 0x0401.
    for (const auto& c : cases) {
        ASSERT_TRUE(UnpackReport(c.report, d, elements));
        EXPECT_EQ(FirstUsage(elements), c.code);
    }
}

TEST(UnpackReport, MouseButtonsAndValues) {
    const ReportDescriptor d = Parse(kMouse);
    std::vector<HidData> elements = BuildElements(d, 0, ReportType::Input);
    // One button element, then X, Y, wheel and pan.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[0].usagePage, 0x09);
    // Five buttons give five usage slots.
    EXPECT_EQ(elements[0].usages.size(), 5u);
    const std::uint16_t usages[] = {0x30, 0x31, 0x38, 0x238};
    const std::uint16_t pages[] = {0x01, 0x01, 0x01, 0x0C};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(elements[1 + i].isButton);
        EXPECT_EQ(elements[1 + i].usage, usages[i]);
        EXPECT_EQ(elements[1 + i].usagePage, pages[i]);
        EXPECT_EQ(elements[1 + i].reportId, 1);
    }

    // ID 1. Buttons 0x05 press buttons 1 and 3, X is 0x0010, Y is 0xFFF0, the wheel is 0xFF and
    // pan is 0x01.
    const Bytes report = {0x01, 0x05, 0x10, 0x00, 0xF0, 0xFF, 0xFF, 0x01};
    ASSERT_TRUE(UnpackReport(report, d, elements));
    EXPECT_EQ(UsagesOf(elements[0]), (std::vector<std::uint16_t>{1, 3}));
    const std::uint32_t raw[] = {0x10, 0xFFF0, 0xFF, 0x01};
    // scaledValue reads the raw bits as signed at the field's size, so 0xFFF0 in 16 bits is -16
    // and 0xFF in 8 bits is -1, while rawValue keeps the unsigned bits.
    const std::int32_t scaled[] = {16, -16, -1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(elements[1 + i].isSet);
        EXPECT_EQ(elements[1 + i].rawValue, raw[i]);
        EXPECT_EQ(elements[1 + i].scaledValue, scaled[i]);
    }
}

TEST(UnpackReport, ReportOfAnotherIdLeavesElementsUntouched) {
    const ReportDescriptor d = Parse(kMouse);
    std::vector<HidData> elements = BuildElements(d, 0, ReportType::Input);
    ASSERT_TRUE(UnpackReport(Bytes{0x01, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}, d, elements));
    const std::vector<HidData> before = elements;

    // A report of another ID in the descriptor, an ID the descriptor lacks and an empty report all
    // return true without changing anything.
    EXPECT_TRUE(UnpackReport(Bytes{0x02, 0x07}, d, elements));
    EXPECT_TRUE(UnpackReport(Bytes{0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, d, elements));
    EXPECT_TRUE(UnpackReport(Bytes{}, d, elements));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i].usages, before[i].usages);
        EXPECT_EQ(elements[i].rawValue, before[i].rawValue);
    }

    // A fresh element list stays unset for reports of other IDs.
    std::vector<HidData> fresh = BuildElements(d, 0, ReportType::Input);
    EXPECT_TRUE(UnpackReport(Bytes{0x02, 0x07}, d, fresh));
    for (const HidData& e : fresh) {
        EXPECT_FALSE(e.isSet);
    }
}

TEST(UnpackReport, TooShortForAValueFails) {
    const ReportDescriptor d = Parse(kMouse);
    std::vector<HidData> elements = BuildElements(d, 0, ReportType::Input);
    // Buttons and X fit; Y does not.
    EXPECT_FALSE(UnpackReport(Bytes{0x01, 0x02, 0x34, 0x12, 0x00}, d, elements));
    // Elements decoded before the failure keep their new values: the button byte 0x02 gives button
    // 2 and X reads 0x1234 little-endian, while Y stays unset.
    EXPECT_TRUE(elements[0].isSet);
    EXPECT_EQ(UsagesOf(elements[0]), std::vector<std::uint16_t>{2});
    EXPECT_TRUE(elements[1].isSet);
    EXPECT_EQ(elements[1].rawValue, 0x1234u);
    EXPECT_FALSE(elements[2].isSet);
}

TEST(UnpackReport, ArrayAndValueEdgeCases) {
    // One collection, no IDs: an array of three listed usages with logical
    // 1..3, then a value with a physical range and a signed 4-bit value.
    const Bytes bytes = {
        0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,
        0x15, 0x01, 0x25, 0x03, 0x75, 0x08, 0x95, 0x02,
        0x09, 0xB5, 0x09, 0xB6, 0x09, 0xCD, 0x81, 0x00,       // 2 array slots
        0x15, 0x00, 0x26, 0xFF, 0x00, 0x35, 0x00, 0x46, 0xE8, 0x03,
        0x95, 0x01, 0x09, 0xE0, 0x81, 0x02,                   // volume 0..255 -> 0..1000
        0x15, 0xF8, 0x25, 0x07, 0x35, 0x00, 0x45, 0x00, 0x75, 0x04,
        0x09, 0xE2, 0x09, 0xE3, 0x95, 0x02, 0x81, 0x02,       // two signed nibbles
        0xC0,
    };
    const ReportDescriptor d = Parse(bytes);
    std::vector<HidData> elements = BuildElements(d, 0, ReportType::Input);
    ASSERT_EQ(elements.size(), 4u);
    // With listed usages, usageMin and usageMax span the first and last of them.
    EXPECT_EQ(elements[0].usageMin, 0xB5);
    EXPECT_EQ(elements[0].usageMax, 0xCD);

    const struct {
        std::uint8_t a, b;
        std::vector<std::uint16_t> usages;
    } arrays[] = {
        {1, 3, {0xB5, 0xCD}},
        {2, 0, {0xB6}},   // 0 is below the logical minimum: no usage
        {4, 2, {0xB6}},   // 4 is above the logical maximum
        {0, 0, {}},
    };
    // An array slot's value indexes the listed usages from the logical minimum: 1 gives 0xB5, 2
    // gives 0xB6 and 3 gives 0xCD.
    for (const auto& c : arrays) {
        ASSERT_TRUE(UnpackReport(Bytes{0x00, c.a, c.b, 0x00, 0x00}, d, elements));
        EXPECT_EQ(UsagesOf(elements[0]), c.usages);
    }

    const struct {
        std::uint8_t volume, nibbles;
        std::int32_t volumeScaled, low, high;
    } values[] = {
        {255, 0x7F, 1000, -1, 7},
        {128, 0x80, 501, 0, -8},
        {0, 0x35, 0, 5, 3},
    };
    // Volume scales 0..255 onto 0..1000 with integer division, so 128 * 1000 / 255 gives 501. The
    // nibbles are read low half first as signed 4-bit values: 0x7F gives -1 then 7, and 0x80 gives
    // 0 then -8.
    for (const auto& c : values) {
        ASSERT_TRUE(UnpackReport(Bytes{0x00, 0x00, 0x00, c.volume, c.nibbles}, d, elements));
        EXPECT_EQ(elements[1].rawValue, c.volume);
        EXPECT_EQ(elements[1].scaledValue, c.volumeScaled);
        EXPECT_EQ(elements[2].scaledValue, c.low);
        EXPECT_EQ(elements[3].scaledValue, c.high);
    }
}

// Random and mutated descriptors must never crash the parser or the
// unpacker, and what parses must be self-consistent.
TEST(ReportDescriptorRobustness, RandomAndMutatedBytes) {
    // A fixed seed makes every run draw the same inputs.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    const Bytes* seeds[] = {&kKeyboardFunctions, &kMouse, &kVendorOnly};
    int parsed = 0;
    for (int round = 0; round < 6000; ++round) {
        Bytes bytes;
        // Even rounds use fully random bytes, up to 95 of them; odd rounds apply one to four
        // replace, erase or insert edits to a copy of a seed.
        if (round % 2 == 0) {
            bytes.resize(static_cast<std::size_t>(rng() % 96));
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(byte(rng));
            }
        } else {
            bytes = *seeds[rng() % 3];
            const int edits = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < edits; ++i) {
                // Every seed is far longer than four bytes, so after at most four erases the size
                // used for the modulo is never zero.
                const std::size_t at = rng() % bytes.size();
                switch (rng() % 3) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(byte(rng));
                    break;
                case 1:
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                default:
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(byte(rng)));
                    break;
                }
            }
        }
        const auto d = ParseReportDescriptor(bytes);
        if (!d) {
            continue;
        }
        ++parsed;
        // Whatever parses must hold these: at least one collection, each field's collection index
        // in range, and each field ending within 4096 bytes.
        ASSERT_FALSE(d->collections.empty());
        for (const ReportField& f : d->fields) {
            ASSERT_LT(f.collection, d->collections.size());
            ASSERT_LE(std::uint64_t{f.bitOffset} + std::uint64_t{f.bitSize} * f.count, 4096u * 8u);
        }
        for (std::size_t c = 0; c < d->collections.size(); ++c) {
            for (ReportType type : {ReportType::Input, ReportType::Output, ReportType::Feature}) {
                std::vector<HidData> elements = BuildElements(*d, c, type);
                for (int r = 0; r < 4; ++r) {
                    Bytes report(static_cast<std::size_t>(rng() % 80));
                    for (auto& b : report) {
                        b = static_cast<std::uint8_t>(byte(rng));
                    }
                    // The first byte is forced to one of the collection's IDs, so the unpacker
                    // decodes fields instead of skipping the report by ID.
                    if (!report.empty() && !d->collections[c].reportIds.empty()) {
                        report[0] = d->collections[c].reportIds[rng() % d->collections[c].reportIds.size()];
                    }
                    (void)UnpackReport(report, *d, elements);
                    (void)FirstUsage(elements);
                }
            }
        }
    }
    // The mutated seeds keep enough valid descriptors for the unpacker to be exercised.
    EXPECT_GT(parsed, 300);
}

} // namespace
} // namespace holta::hid
