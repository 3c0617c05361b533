/*
 * Tests the smaller custom controls and the layout attribute path. It covers the pulse of
 * CRedioMacroButtonUI stepped by hand and by its timer, and hover and click reporting of
 * CHandImgButtonUI through NotifyLog. It also checks that CWndUI keeps a hosted child or tool
 * window on its own place, and that ApplyAttribute delivers named layout attributes to controls
 * built by ControlRegistry. Tests that need a shown window wait for exposure before sending
 * events.
 */
#include "NotifyLog.h"
#include "Printers.h"
#include "controls/AttributeTarget.h"
#include "controls/CChartViewUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "controls/CRedioMacroButtonUI.h"
#include "controls/CWndUI.h"
#include "controls/ControlRegistry.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace holta::controls::test {
namespace {

// Each step moves the level by 20. After 95 it stops at the floor of 80, not 75, then climbs
// 100..240 and stops at 255 rather than 260 before falling again.
TEST(RedioMacroButton, PulseFadesBetween80And255) {
    CRedioMacroButtonUI button;
    EXPECT_EQ(button.PulseLevel(), 255);
    std::vector<int> levels;
    for (int i = 0; i < 20; ++i) {
        button.StepPulse();
        levels.push_back(button.PulseLevel());
    }
    const std::vector<int> expected{235, 215, 195, 175, 155, 135, 115, 95,  80,  100,
                                    120, 140, 160, 180, 200, 220, 240, 255, 235, 215};
    EXPECT_EQ(levels, expected);
}

TEST(RedioMacroButton, PulsesOnlyWhileRunning) {
    CRedioMacroButtonUI button;
    EXPECT_FALSE(button.IsPulsing());
    button.StartPulse();
    // qWaitFor processes events while it polls for up to 1000 ms. A level below 255 shows that the
    // timer has stepped the pulse.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.PulseLevel() < 255; }, 1000));
    button.StopPulse();
    const int level = button.PulseLevel();
    // After StopPulse the level must not change over the next 120 ms of event processing.
    QTest::qWait(120);
    EXPECT_EQ(button.PulseLevel(), level);
}

TEST(HandImgButton, TellsEnterAndLeaveAndClicks) {
    CHandImgButtonUI button;
    button.resize(60, 40);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    NotifyLog log;
    log.Listen(button);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // The local, scene and global positions are all (5, 5), and the event is sent directly, so no
    // real pointer movement is needed.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHot());
    QTest::mouseClick(&button, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.IsHot());
    EXPECT_EQ(clicked.count(), 1);
    // The click shows up only as the clicked signal; the log holds just the enter and the leave.
    EXPECT_EQ(log.Types(), (std::vector<QString>{QStringLiteral("msenter"), QStringLiteral("msleave")}));

    log.sent.clear();
    // A disabled button sends no notification on enter.
    button.setEnabled(false);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(log.sent.empty());
}

TEST(WndHost, HostedWidgetFollowsPlaceAndVisibility) {
    QWidget window;
    window.resize(300, 200);
    auto* host = new CWndUI(&window);
    host->setGeometry(10, 20, 120, 80);
    auto guest = std::make_unique<QWidget>();
    QWidget* hosted = guest.release(); // the host's child from now on
    host->SetHostedWidget(hosted);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(hosted->parentWidget(), host);
    // The hosted child fills the host from its origin, and it follows the host through a resize to
    // 60×50 and through hide and show.
    EXPECT_EQ(hosted->geometry(), QRect(0, 0, 120, 80));
    EXPECT_TRUE(hosted->isVisible());
    host->resize(60, 50);
    EXPECT_EQ(hosted->geometry(), QRect(0, 0, 60, 50));
    host->hide();
    EXPECT_FALSE(hosted->isVisible());
    host->show();
    EXPECT_TRUE(hosted->isVisible());
}

TEST(WndHost, ToolWindowStaysOverThePlace) {
    QWidget window;
    window.resize(300, 200);
    auto* host = new CWndUI(&window);
    host->setGeometry(10, 20, 120, 80);
    QWidget tool(nullptr, Qt::Tool);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    host->SetHostedWidget(&tool);
    EXPECT_TRUE(tool.isWindow());
    // A Tool widget stays a top-level window, placed at the host's global top-left with the host's
    // size.
    EXPECT_EQ(tool.geometry(), QRect(host->mapToGlobal(QPoint(0, 0)), QSize(120, 80)));
    EXPECT_TRUE(tool.isVisible());
    host->hide();
    EXPECT_FALSE(tool.isVisible());
    // tool was declared after window, so it is destroyed first; the host is given nullptr before
    // that happens.
    host->SetHostedWidget(nullptr);
}

// Every layout attribute reaches its control, as a property of its own name
// or, for names Qt already uses, through SetAttribute.
struct AttributeCase {
    const char* className;
    const char* attribute;
    const char* value;
    // The property differs from the attribute where Qt already uses the name: cursor becomes
    // cursorname and font becomes fontindex. A mixed-case attribute such as KeySetImage arrives as
    // lowercase keysetimage.
    const char* property; // where the value shows up
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.className << "." << c.attribute;
}

class LayoutAttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(LayoutAttributeTest, ReachesTheControl) {
    const AttributeCase& c = GetParam();
    ControlRegistry registry;
    RegisterCustomControls(registry);
    // Created with no parent, the control is a top-level widget that the unique_ptr deletes.
    std::unique_ptr<QWidget> control(registry.Create(QString::fromLatin1(c.className), nullptr));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(
        ApplyAttribute(control.get(), QString::fromLatin1(c.attribute), QString::fromLatin1(c.value)));
    // The comparison is of text, so values like "#FF202020" and "true" must read back exactly as
    // written.
    EXPECT_EQ(control->property(c.property).toString(), QString::fromLatin1(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, LayoutAttributeTest,
    ::testing::Values(AttributeCase{"DeviceKeyButton", "lightimage", "keys/light.png", "lightimage"},
                      AttributeCase{"DeviceKeyButton", "KeySetImage", "keys/mark.png", "keysetimage"},
                      AttributeCase{"DeviceKeyButton", "gmnametextcolor", "#FF202020", "gmnametextcolor"},
                      AttributeCase{"HandImgButton", "handimage", "hand.png", "handimage"},
                      AttributeCase{"HandImgButton", "deletenormalimage", "del.png", "deletenormalimage"},
                      AttributeCase{"HandImgButton", "deletehotimage", "del_hot.png", "deletehotimage"},
                      AttributeCase{"HandImgSelectButton", "handimage", "pic.png", "handimage"},
                      AttributeCase{"HandImgSelectButton", "cursor", "hand", "cursorname"},
                      AttributeCase{"RedioMacroButton", "redioimage", "pulse.png", "redioimage"},
                      AttributeCase{"ChartView", "view", "histpgram", "view"},
                      AttributeCase{"ChartView", "shadowimage", "base.png", "shadowimage"},
                      AttributeCase{"ChartView", "shadowimageheight", "12", "shadowimageheight"},
                      AttributeCase{"ChartView", "pillarimage", "bar.png", "pillarimage"},
                      AttributeCase{"ChartView", "pillarimagewidth", "20", "pillarimagewidth"},
                      AttributeCase{"ChartView", "showhtml", "true", "showhtml"},
                      AttributeCase{"ChartView", "showtext", "false", "showtext"},
                      AttributeCase{"ChartView", "font", "4", "fontindex"}),
    [](const ::testing::TestParamInfo<AttributeCase>& param) {
        // Each class and attribute pair appears once, so the names are unique.
        return std::string(param.param.className) + "_" + param.param.attribute;
    });

TEST(LayoutAttribute, UnknownAttributeIsRefused) {
    CDeviceKeyButtonUI key;
    // An unknown attribute is refused, and so is a null control, even for a common attribute name.
    EXPECT_FALSE(ApplyAttribute(&key, QStringLiteral("nosuchattribute"), QStringLiteral("1")));
    EXPECT_FALSE(ApplyAttribute(nullptr, QStringLiteral("text"), QStringLiteral("1")));
}

} // namespace
} // namespace holta::controls::test
