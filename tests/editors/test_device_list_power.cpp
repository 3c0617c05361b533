/*
 * Tests for the device power panel. Each test builds a shown `CMpDevicePowerUI` of one kind, feeds
 * it a status byte vector through `ShowStatus`, and reads the result back through its child
 * controls, which are found by object name. Byte 0 is the level, byte 1 the charge state, byte 3
 * the wireless flag and byte 5 the phone code. The tables fix how the percentage text, the bar,
 * the charging picture, the wireless logo and the phone picture follow from those bytes and from
 * the panel kind.
 */
#include "editors/devicelist/CMpDevicePowerUI.h"
#include "editors/devicelist/PowerParts.h"

#include <QLabel>
#include <QProgressBar>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace holta::editors {
namespace {

// A shown panel of one kind, with handles on its named controls.
struct PowerPanel {
    // Declared before `panel`, so the window exists when the panel is parented to it and deletes
    // the panel when the fixture is destroyed.
    QWidget window;
    CMpDevicePowerUI* panel = new CMpDevicePowerUI(&window);

    explicit PowerPanel(int kind) {
        panel->SetKindAndPowerFlag(kind, true);
        // `isVisible()` is false while any ancestor is hidden, so the window must be shown for the
        // visibility checks below to mean anything.
        window.show();
    }
    QLabel* Value() const { return panel->findChild<QLabel*>(QStringLiteral("device_power_value")); }
    QProgressBar* Progress() const {
        // `findChild` matches the object name exactly, including the capital P, so renaming the
        // control in the panel makes this return null.
        return panel->findChild<QProgressBar*>(QStringLiteral("device_Power_progress"));
    }
    CPowerPictureUI* Status() const {
        return panel->findChild<CPowerPictureUI*>(QStringLiteral("device_power_status"));
    }
    CPowerPictureUI* Logo() const {
        return panel->findChild<CPowerPictureUI*>(QStringLiteral("device_wuxian_logo"));
    }
    CPowerPictureUI* Phone() const {
        return panel->findChild<CPowerPictureUI*>(QStringLiteral("device_phone_type"));
    }
    QWidget* Layout() const { return panel->findChild<QWidget*>(QStringLiteral("device_power_Layout")); }
};

// Lays the fields out where the panel reads them: `Status(45, 1, 1)` gives `{45, 1, 0, 1, 0, 0}`,
// with bytes 2 and 4 left at zero.
std::vector<std::uint8_t> Status(std::uint8_t level, std::uint8_t state, std::uint8_t wireless,
                                 std::uint8_t phone = 0) {
    return {level, state, 0, wireless, 0, phone};
}

TEST(PowerPanelControls, AllNamedControlsExist) {
    PowerPanel p(2);
    EXPECT_NE(p.Value(), nullptr);
    EXPECT_NE(p.Progress(), nullptr);
    EXPECT_NE(p.Status(), nullptr);
    EXPECT_NE(p.Logo(), nullptr);
    EXPECT_NE(p.Phone(), nullptr);
    EXPECT_NE(p.Layout(), nullptr);
}

// One row of the `ShowStatus` table: the input bytes and kind, then the expected text, bar value,
// bar visibility and charging picture.
struct StatusCase {
    const char* name;
    int kind;
    std::vector<std::uint8_t> bytes;
    const char* text;
    int progress;
    bool barShown;
    const char* picture;
};

class ShowStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ShowStatus, LevelTextBarAndChargingPicture) {
    const StatusCase& c = GetParam();
    PowerPanel p(c.kind);
    p.panel->ShowStatus(c.bytes);
    EXPECT_EQ(p.Value()->text(), QString::fromLatin1(c.text));
    // The bar shows what is left to 100, not the level: level 80 gives 20, level 45 gives 55 and
    // level 100 gives 0.
    EXPECT_EQ(p.Progress()->value(), c.progress);
    // In the table, wireless charging (state 1 with byte 3 set) is the only case that hides the
    // bar.
    EXPECT_EQ(p.Progress()->isVisible(), c.barShown);
    EXPECT_EQ(p.Status()->Picture(), QString::fromLatin1(c.picture));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowStatus,
    ::testing::Values(
        StatusCase{"level80OnBattery", 2, Status(80, 2, 0), "80%", 20, true, "file='power/power.png'"},
        StatusCase{"wirelessCharging", 2, Status(45, 1, 1), "45%", 55, false,
                   "file='power/wuxian_powering.png'"},
        StatusCase{"cableCharging", 2, Status(45, 1, 0), "45%", 55, true, "file='power/powering.png'"},
        StatusCase{"charged", 1, Status(100, 0, 0), "100%", 0, true, "file='power/powered.png'"},
        StatusCase{"empty", 3, Status(0, 2, 0), "0%", 100, true, "file='power/power.png'"},
        // Shorter input reads as zero-filled: external power.
        StatusCase{"oneByte", 2, {55}, "55%", 45, true, "file='power/powered.png'"},
        StatusCase{"noBytes", 2, {}, "0%", 100, true, "file='power/powered.png'"},
        // A level above 100 reads as full instead of leaving the bar at its old value.
        StatusCase{"levelAbove100", 2, Status(255, 2, 0), "100%", 0, true, "file='power/power.png'"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// State 9 matches none of the known states, so the second call may only change the text. The
// wireless-charging picture and the hidden bar from the first call must stay.
TEST(ShowStatusRules, UnknownChargeStateKeepsPictureAndBar) {
    PowerPanel p(2);
    p.panel->ShowStatus(Status(30, 1, 1));
    p.panel->ShowStatus(Status(31, 9, 0));
    EXPECT_EQ(p.Status()->Picture(), QStringLiteral("file='power/wuxian_powering.png'"));
    EXPECT_FALSE(p.Progress()->isVisible());
    EXPECT_EQ(p.Value()->text(), QStringLiteral("31%"));
}

// Byte 3 switches the logo on and off for a kind 2 panel. A kind 1 panel keeps the logo hidden
// whatever byte 3 says.
TEST(ShowStatusRules, WirelessLogoFollowsByteThreeOnMousePagesOnly) {
    PowerPanel mouse(2);
    mouse.panel->ShowStatus(Status(50, 2, 1));
    EXPECT_TRUE(mouse.Logo()->isVisible());
    mouse.panel->ShowStatus(Status(50, 2, 0));
    EXPECT_FALSE(mouse.Logo()->isVisible());

    PowerPanel keyboard(1);
    keyboard.panel->ShowStatus(Status(50, 2, 1));
    EXPECT_FALSE(keyboard.Logo()->isVisible());
}

// The level in byte 0 must still be read when the vector holds 80 bytes, with a nonzero byte at
// index 70.
TEST(ShowStatusRules, OnlyTheFirst64BytesCount) {
    PowerPanel p(2);
    std::vector<std::uint8_t> bytes(80, 0);
    bytes[0] = 70;
    bytes[1] = 2;
    bytes[70] = 1;
    p.panel->ShowStatus(bytes);
    EXPECT_EQ(p.Value()->text(), QStringLiteral("70%"));
}

struct PhoneCase {
    std::uint8_t code;
    const char* key;
    const char* picture;
};

class PhoneType : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneType, MousePadShowsThePhoneOnIt) {
    const PhoneCase& c = GetParam();
    PowerPanel p(3);
    p.panel->ShowStatus(Status(60, 2, 0, c.code));
    // Without a text lookup, the phone control's text is the key itself. Codes 1 to 3 pick their
    // own key, and every other code tested (0, 7, 255) falls to the no-device key.
    EXPECT_EQ(p.panel->PhoneTypeKey(), QString::fromLatin1(c.key));
    EXPECT_EQ(p.Phone()->Text(), QString::fromLatin1(c.key));
    EXPECT_EQ(p.Phone()->Picture(), QString::fromLatin1(c.picture));
    EXPECT_TRUE(p.Phone()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhoneType,
    ::testing::Values(PhoneCase{1, "Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
                      PhoneCase{2, "Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
                      PhoneCase{3, "Phone_type_other", "file='power/Phone_type_other.png'"},
                      PhoneCase{0, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"},
                      PhoneCase{7, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"},
                      PhoneCase{255, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"}));

// A kind 2 panel leaves the key empty and the phone control hidden, even when byte 5 is 1.
TEST(PhoneTypeRules, OtherKindsIgnoreByteFive) {
    PowerPanel p(2);
    p.panel->ShowStatus(Status(60, 2, 0, 1));
    EXPECT_TRUE(p.panel->PhoneTypeKey().isEmpty());
    EXPECT_FALSE(p.Phone()->isVisible());
}

TEST(PhoneTypeRules, PhoneTextComesFromTheLanguage) {
    PowerPanel p(3);
    // The lookup returns an empty string for every other key, so only code 1 is checked here.
    p.panel->SetTextLookup(
        [](const QString& key) { return key == "Phone_type_iphone" ? QString("iPhone") : QString(); });
    p.panel->ShowStatus(Status(60, 2, 0, 1));
    EXPECT_EQ(p.Phone()->Text(), QStringLiteral("iPhone"));
}

// `Show` acts on the inner layout widget, not on the panel itself, which stays shown.
TEST(PowerPanelShow, ShowTogglesTheLayout) {
    PowerPanel p(2);
    p.panel->Show(false);
    EXPECT_FALSE(p.Layout()->isVisible());
    p.panel->Show(true);
    EXPECT_TRUE(p.Layout()->isVisible());
}

} // namespace
} // namespace holta::editors
