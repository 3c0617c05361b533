/*
 * Checks that RegisterCustomControls fills a ControlRegistry so that Create builds the right
 * custom control under the parent it is given. Each NameCase pairs a lookup name with a predicate
 * that accepts only the expected class. The parameterised test covers the full C-prefixed class
 * names, the shorter names without prefix and UI suffix, and one short name in lowercase. Two
 * further tests fix the order that ClassNames reports and check that unknown names give nullptr.
 */
#include "Printers.h"
#include "controls/CAudioRecordUI.h"
#include "controls/CChartViewUI.h"
#include "controls/CCircleProgressUI.h"
#include "controls/CCloudShareListItemUI.h"
#include "controls/CComboEditContainerElementUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "controls/CRedioMacroButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "controls/CWndUI.h"
#include "controls/ControlRegistry.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace holta::controls::test {
namespace {

// The name handed to Create, and a predicate that accepts only widgets of the class that name
// should produce.
struct NameCase {
    const char* name;
    std::function<bool(QWidget*)> isRightClass;
};

// qobject_cast yields nullptr for a widget of any other class, so the predicate holds only when
// the widget is a Control or derives from one.
template <typename Control> std::function<bool(QWidget*)> Is() {
    return [](QWidget* w) { return qobject_cast<Control*>(w) != nullptr; };
}

// gtest prints parameters with this in failure messages, so a case shows as its name rather than
// the raw bytes of the std::function.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class RegistryTest : public ::testing::TestWithParam<NameCase> {
protected:
    // Each test gets its own registry, filled here, so no case sees another's registrations.
    RegistryTest() { RegisterCustomControls(m_registry); }
    ControlRegistry m_registry;
};

TEST_P(RegistryTest, CreatesTheClassUnderItsParent) {
    // The parent lives on the stack. Once the parentWidget check holds, it deletes the created
    // widget as its child when the test ends.
    QWidget parent;
    QWidget* created = m_registry.Create(QString::fromLatin1(GetParam().name), &parent);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parentWidget(), &parent);
    EXPECT_TRUE(GetParam().isRightClass(created));
}

// The last case, "devicekeybutton", expects short names to match regardless of case.
// UnknownNamesCreateNothing shows that full class names get no such leniency.
INSTANTIATE_TEST_SUITE_P(
    Names, RegistryTest,
    ::testing::Values(NameCase{"CDeviceKeyButtonUI", Is<CDeviceKeyButtonUI>()},
                      NameCase{"CSelectPanelUI", Is<CSelectPanelUI>()},
                      NameCase{"CCircleProgressUI", Is<CCircleProgressUI>()},
                      NameCase{"CHandImgButtonUI", Is<CHandImgButtonUI>()},
                      NameCase{"CHandImgSelectButtonUI", Is<CHandImgSelectButtonUI>()},
                      NameCase{"CRedioMacroButtonUI", Is<CRedioMacroButtonUI>()},
                      NameCase{"CAudioRecordUI", Is<CAudioRecordUI>()}, NameCase{"CWndUI", Is<CWndUI>()},
                      NameCase{"CChartViewUI", Is<CChartViewUI>()},
                      NameCase{"CComboEditContainerElementUI", Is<CComboEditContainerElementUI>()},
                      NameCase{"CCloudShareListItemUI", Is<CCloudShareListItemUI>()},
                      NameCase{"DeviceKeyButton", Is<CDeviceKeyButtonUI>()},
                      NameCase{"SelectPanel", Is<CSelectPanelUI>()},
                      NameCase{"CircleProgress", Is<CCircleProgressUI>()},
                      NameCase{"HandImgButton", Is<CHandImgButtonUI>()},
                      NameCase{"HandImgSelectButton", Is<CHandImgSelectButtonUI>()},
                      NameCase{"RedioMacroButton", Is<CRedioMacroButtonUI>()},
                      NameCase{"AudioRecord", Is<CAudioRecordUI>()},
                      NameCase{"ComboEditContainerElement", Is<CComboEditContainerElementUI>()},
                      NameCase{"Wnd", Is<CWndUI>()}, NameCase{"ChartView", Is<CChartViewUI>()},
                      NameCase{"CloudShareListItemUI", Is<CCloudShareListItemUI>()},
                      NameCase{"devicekeybutton", Is<CDeviceKeyButtonUI>()}),
    [](const ::testing::TestParamInfo<NameCase>& param) {
        // Appending the index keeps test names distinct even if a name were listed twice. The
        // names use only letters, as gtest requires.
        return std::string(param.param.name) + "_" + std::to_string(param.index);
    });

TEST(Registry, RegistersInStartUpOrder) {
    ControlRegistry registry;
    RegisterCustomControls(registry);
    // The expected list is compared as a QStringList, so both order and membership count, and it
    // holds eleven entries.
    const QStringList expected{"CCircleProgressUI",
                               "CChartViewUI",
                               "CWndUI",
                               "CSelectPanelUI",
                               "CDeviceKeyButtonUI",
                               "CCloudShareListItemUI",
                               "CComboEditContainerElementUI",
                               "CHandImgButtonUI",
                               "CHandImgSelectButtonUI",
                               "CRedioMacroButtonUI",
                               "CAudioRecordUI"};
    // Only the full class names appear here; the short names that Create also accepts are not
    // listed.
    EXPECT_EQ(registry.ClassNames(), expected);
}

TEST(Registry, UnknownNamesCreateNothing) {
    ControlRegistry registry;
    RegisterCustomControls(registry);
    // A known short name with extra characters is not matched by its prefix.
    EXPECT_EQ(registry.Create(QStringLiteral("DeviceKeyButtonX"), nullptr), nullptr);
    // This is the lowercase form of a full class name, refused even though the lowercase short
    // name in the parameterised cases is accepted.
    EXPECT_EQ(registry.Create(QStringLiteral("cdevicekeybuttonui"), nullptr), nullptr)
        << "class names are matched as registered";
}

} // namespace
} // namespace holta::controls::test
