/*
 * Checks that DescribeKeyCode turns a raw (type, code1, code2) triple into exactly the expected
 * text, with one parameterised case per row. The rows cover plain keys, modifiers alone and
 * combined with a key, "none" for an empty key, and mouse, DPI, wheel, media, system and macro
 * types. An unknown type falls back to printing all three bytes in hex.
 */
#include "cli/KeyCodeText.h"

#include <gtest/gtest.h>

namespace holta::cli {
namespace {

// The three bytes as passed to DescribeKeyCode, in order, and the exact text expected back.
struct CodeCase {
    std::uint8_t type, code1, code2;
    const char* text;
};

class KeyCodeText : public ::testing::TestWithParam<CodeCase> {};

TEST_P(KeyCodeText, DescribesEachType) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(DescribeKeyCode(c.type, c.code1, c.code2), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyCodeText,
    ::testing::Values(CodeCase{0x20, 0x00, 0x29, "Esc"}, CodeCase{0x20, 0x00, 0x04, "A"},
                      CodeCase{0x20, 0x03, 0x29, "Ctrl+Shift+Esc"}, CodeCase{0x20, 0x02, 0x00, "Shift"},
                      CodeCase{0x20, 0x00, 0x00, "none"}, CodeCase{0x20, 0x00, 0x68, "F13"},
                      CodeCase{0x10, 0x10, 0x00, "mouse forward"}, CodeCase{0x13, 0x03, 0x00, "DPI cycle"},
                      CodeCase{0x12, 0x01, 0x81, "wheel down"}, CodeCase{0x30, 0xE9, 0x00, "media 0x00e9"},
                      CodeCase{0x40, 0x02, 0x00, "sleep"}, CodeCase{0x70, 0x02, 0x00, "macro slot 2 (mode 0)"},
                      CodeCase{0x71, 0x01, 0x05, "macro slot 1 x5"}, CodeCase{0xEE, 0x01, 0x02, "type 0xee 0x01 0x02"}));

} // namespace
} // namespace holta::cli
