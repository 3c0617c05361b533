/*
 * Parses the simulator's HID report descriptors and checks each top-level collection's usage page,
 * usage, report IDs and input and output report lengths, in descriptor order. A second test packs
 * 16-bit codes into consumer input reports and checks that unpacking yields each code as the first
 * usage.
 */
#include "devicelink/hid/HidReport.h"
#include "devicelink/hid/ReportDescriptor.h"
#include "sim/SimTransport.h"

#include <gtest/gtest.h>

namespace holta::sim {
namespace {

struct Expected {
    std::uint16_t usagePage;
    std::uint16_t usage;
    std::vector<std::uint8_t> reportIds;
    std::size_t input;
    std::size_t output;
};

// The count is asserted first, so the loop can index both vectors; each mismatch names its
// collection index.
void ExpectCollections(const std::vector<std::uint8_t>& bytes, const std::vector<Expected>& expected) {
    const auto parsed = hid::ParseReportDescriptor(bytes);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->collections.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& c = parsed->collections[i];
        EXPECT_EQ(c.usagePage, expected[i].usagePage) << "collection " << i;
        EXPECT_EQ(c.usage, expected[i].usage) << "collection " << i;
        EXPECT_EQ(c.reportIds, expected[i].reportIds) << "collection " << i;
        EXPECT_EQ(c.inputReportLength, expected[i].input) << "collection " << i;
        EXPECT_EQ(c.outputReportLength, expected[i].output) << "collection " << i;
    }
}

TEST(SimDescriptors, KeyboardFunctionInterfaceHasFourCollections) {
    // Each of the four collections owns one report ID, 1 to 4, and only the fourth, on usage page
    // 0xFF1C, has output reports, of 64 bytes each way.
    ExpectCollections(KeyboardFunctionDescriptor(), {
                                                        {0x0001, 0x80, {1}, 2, 0},
                                                        {0x0001, 0x06, {2}, 22, 2},
                                                        {0x000C, 0x01, {3}, 3, 0},
                                                        {0xFF1C, 0x92, {4}, 64, 64},
                                                    });
}

TEST(SimDescriptors, BootKeyboardUsesNoReportIds) {
    // With no report ID, reportIds is empty and usesReportIds is false.
    ExpectCollections(KeyboardBootDescriptor(), {{0x0001, 0x06, {}, 9, 2}});
    EXPECT_FALSE(hid::ParseReportDescriptor(KeyboardBootDescriptor())->usesReportIds);
}

TEST(SimDescriptors, HeadsetCarriesEventsAndCommandsInOneCollection) {
    // The headset's single collection carries both report IDs 1 and 4.
    ExpectCollections(HeadsetDescriptor(), {{0x000C, 0x01, {1, 4}, 64, 64}});
}

// Whatever 16-bit code the device sends on the consumer collection is the
// first usage the host decodes.
TEST(SimDescriptors, AnyEventCodeIsTheFirstUsage) {
    // A case names the descriptor, the index of its consumer collection and the report ID that
    // collection uses.
    struct Case {
        std::vector<std::uint8_t> descriptor;
        std::size_t collection;
        std::uint8_t reportId;
    };
    const Case cases[] = {{KeyboardFunctionDescriptor(), 2, 3}, {HeadsetDescriptor(), 0, 1}};
    for (const Case& c : cases) {
        const auto parsed = hid::ParseReportDescriptor(c.descriptor);
        ASSERT_TRUE(parsed.has_value());
        auto elements = hid::BuildElements(*parsed, c.collection, hid::ReportType::Input);
        // The codes run up to 0xFFFF, so the full 16-bit range must decode.
        for (std::uint16_t code : {0x0401, 0x0402, 0x0403, 0x1123, 0x10FF, 0xFFFF}) {
            // The code follows the report ID little-endian: 0x1123 gives {id, 0x23, 0x11}.
            const std::vector<std::uint8_t> report = {c.reportId, static_cast<std::uint8_t>(code & 0xFF),
                                                      static_cast<std::uint8_t>(code >> 8)};
            ASSERT_TRUE(hid::UnpackReport(report, *parsed, elements));
            EXPECT_EQ(hid::FirstUsage(elements), code);
        }
    }
}

} // namespace
} // namespace holta::sim
