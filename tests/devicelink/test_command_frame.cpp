/*
 * Checks the 64-byte request frames that BuildRequest makes, the FrameChecksum helper and the
 * FormatFrameHex trace. The expected heads lay a frame out as: byte 0, a little-endian checksum in
 * bytes 1–2, the code, the length, a little-endian offset, a zero, then data from byte 8.
 */
#include "devicelink/Log.h"
#include "devicelink/channel/CommandFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace holta::link {
namespace {

struct ChecksumCase {
    const char* name;
    std::uint8_t code;
    std::uint8_t length;
    std::uint16_t offset;
    std::vector<std::uint8_t> data;
    std::array<std::uint8_t, 12> expectedHead;
};

class ChecksumTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(ChecksumTest, BuildsTheDocumentedFrame) {
    const ChecksumCase& c = GetParam();
    const Frame f = BuildRequest(c.code, c.length, c.offset, c.data);
    for (std::size_t i = 0; i < c.expectedHead.size(); ++i) {
        EXPECT_EQ(f[i], c.expectedHead[i]) << "byte " << i;
    }
    const std::size_t dataEnd = kFrameDataOffset + c.data.size();
    // Starting at the larger of the data end and 12 skips bytes already compared with
    // expectedHead, so only padding must be zero.
    for (std::size_t i = std::max<std::size_t>(dataEnd, 12); i < kFrameSize; ++i) {
        EXPECT_EQ(f[i], 0) << "byte " << i;
    }
}

// The checksum sums bytes 3 onward: 0x15 + 3 + 0x38 + 0x10 + 0x20 + 0x30 = 0xB0, and 0x12 + 0x38 +
// 56 × 0xFF = 0x3812, stored low byte first.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ChecksumTest,
    ::testing::Values(
        ChecksumCase{"Begin", 0x01, 0, 0, {}, {0x04, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
        ChecksumCase{"MacroThreeBytes",
                     0x15,
                     3,
                     0x0038,
                     {0x10, 0x20, 0x30},
                     {0x04, 0xB0, 0x00, 0x15, 0x03, 0x38, 0x00, 0x00, 0x10, 0x20, 0x30, 0x00}},
        ChecksumCase{"FullStreamFrame",
                     0x12,
                     0x38,
                     0,
                     std::vector<std::uint8_t>(56, 0xFF),
                     {0x04, 0x12, 0x38, 0x12, 0x38, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}),
    [](const auto& p) { return p.param.name; });

// Bytes 3 to 63 are 61 bytes, so an all-0xFF frame sums to 15555, below 65535; bytes 0 to 2 are
// not summed.
TEST(CommandFrame, LargestPossibleSumFitsSixteenBits) {
    Frame f{};
    f.fill(0xFF);
    EXPECT_EQ(FrameChecksum(f), 61 * 255);
}

// With length 56, bytes 8 to 63 hold data and the other 24 of the 80 bytes are dropped.
TEST(CommandFrame, DataBeyondFiftySixBytesIsCut) {
    const std::vector<std::uint8_t> data(80, 0x11);
    const Frame f = BuildRequest(0x15, 56, 0, data);
    EXPECT_EQ(f[63], 0x11);
    EXPECT_EQ(FrameChecksum(f), (f[1] | (f[2] << 8)));
}

// Groups of four are split by three spaces through byte 15 and by two after that, with no trailing
// newline.
TEST(FrameTrace, FormatsTwoLinesOfThirtyTwoBytes) {
    Frame f{};
    for (std::size_t i = 0; i < f.size(); ++i) {
        f[i] = static_cast<std::uint8_t>(i);
    }
    const std::string text = FormatFrameHex(f);
    EXPECT_EQ(text,
              "00 01 02 03   04 05 06 07   08 09 0a 0b   0c 0d 0e 0f  10 11 12 13  14 15 16 17  18 19 1a 1b  "
              "1c 1d 1e 1f\n"
              "20 21 22 23   24 25 26 27   28 29 2a 2b   2c 2d 2e 2f  30 31 32 33  34 35 36 37  38 39 3a 3b  "
              "3c 3d 3e 3f");
}

} // namespace
} // namespace holta::link
