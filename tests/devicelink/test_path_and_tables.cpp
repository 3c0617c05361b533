/*
 * Checks the helpers that read vendor, product, interface and collection numbers out of a device
 * path, and the static interface tables. PathNumbers runs one check per PathCase over a lower-case
 * query-style path, an upper-case backslash-prefixed path, a path with no markers and paths with
 * malformed markers. The table tests check partner links, unique identities, page rows and which
 * fields SameIdentity compares.
 */
#include "devicelink/discovery/DeviceTables.h"
#include "devicelink/hid/PathInfo.h"

#include <gtest/gtest.h>

namespace holta {
namespace {

// A path and the four numbers the helpers must read from it; a marker that is absent or has no hex
// digits reads as 0.
struct PathCase {
    const char* path;
    std::uint16_t vid, pid, mi, col;
};

class PathNumbers : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathNumbers, ReadsEachMarker) {
    const PathCase& c = GetParam();
    EXPECT_EQ(hid::PathVendorId(c.path), c.vid);
    EXPECT_EQ(hid::PathProductId(c.path), c.pid);
    EXPECT_EQ(hid::PathInterface(c.path), c.mi);
    EXPECT_EQ(hid::PathCollection(c.path), c.col);
}

// In the last two cases, "mi_1" with one digit reads 1, "pid_zz" and a bare "col" read 0, and
// "vid_1ffff", wider than 16 bits, reads 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathNumbers,
    ::testing::Values(PathCase{"/dev/hidraw3?vid_320f&pid_5055&mi_01&col04", 0x320F, 0x5055, 1, 4},
                      PathCase{"\\\\?\\HID#VID_320F&PID_5055&MI_01&COL04#7&1a2b", 0x320F, 0x5055, 1, 4},
                      PathCase{"/dev/hidraw0", 0, 0, 0, 0},
                      PathCase{"x?vid_&pid_zz&mi_1&col", 0, 0, 1, 0},
                      PathCase{"x?vid_1ffff&pid_0c76", 0xFFFF, 0x0C76, 0, 0}));

TEST(PathSuffix, RoundTripsThroughTheHelpers) {
    // MakePathSuffix appended to any node name reads back through the helpers, and PathNode strips
    // it off again.
    const std::string path = "sim:x" + hid::MakePathSuffix(0x0C76, 0x0000, 3, 0);
    EXPECT_EQ(hid::PathVendorId(path), 0x0C76);
    EXPECT_EQ(hid::PathInterface(path), 3);
    EXPECT_EQ(hid::PathNode(path), "sim:x");
}

TEST(DeviceTables, PartnersPointBackAtEachOther) {
    const auto rows = link::SupportedInterfaces();
    // The table holds exactly 11 rows.
    ASSERT_EQ(rows.size(), 11u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows without a partner are skipped. For the others the link must be mutual and share a
        // role, and it must pair one receiver kind with one non-receiver kind.
        if (rows[i].hasPartner == 0) {
            continue;
        }
        ASSERT_LT(rows[i].partnerIndex, rows.size()) << "row " << i;
        const auto& partner = rows[rows[i].partnerIndex];
        EXPECT_EQ(partner.partnerIndex, i) << "row " << i;
        EXPECT_EQ(partner.role, rows[i].role) << "row " << i;
        EXPECT_NE(link::IsReceiverKind(partner.kind), link::IsReceiverKind(rows[i].kind)) << "row " << i;
    }
}

TEST(DeviceTables, NoTwoRowsShareAnIdentity) {
    const auto rows = link::SupportedInterfaces();
    // Every pair is compared once, with i before j.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            EXPECT_FALSE(link::SameIdentity(rows[i], rows[j])) << i << " and " << j;
        }
    }
}

TEST(DeviceTables, EveryWiredCommandRowHasAPageRow) {
    for (const auto& row : link::SupportedInterfaces()) {
        // Only command rows of non-receiver kinds need a page row.
        if (row.role != link::kRoleCommand || link::IsReceiverKind(row.kind)) {
            continue;
        }
        EXPECT_TRUE(link::FindPageRow(row.vendorId, row.productId, row.kind, 0).has_value()) << row.kind;
    }
    EXPECT_FALSE(link::FindPageRow(0x320F, 0x0000, 9, 0).has_value());
}

TEST(DeviceTables, IdentityIgnoresConnectionState) {
    link::DeviceInterfaceInfo a = link::SupportedInterfaces()[0];
    link::DeviceInterfaceInfo b = a;
    // connected, path and partnerIndex differ from a, yet the identity stays the same; usage,
    // changed below, does count.
    b.connected = 1;
    b.path = "/dev/hidraw9";
    b.partnerIndex = 7;
    EXPECT_TRUE(link::SameIdentity(a, b));
    b.usage = 0x93;
    EXPECT_FALSE(link::SameIdentity(a, b));
}

} // namespace
} // namespace holta
