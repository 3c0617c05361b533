/*
 * Tests loading a designer layout through QUiLoader with the custom control registry. Every widget
 * class is looked up in the registry first and falls back to Qt's own widgets when the registry
 * has no match. The layout's properties must land in the controls' attribute getters. The test
 * builds a page from an in-memory layout and finds each control by the object name the layout gave
 * it.
 */
#include "Printers.h"
#include "controls/CChartViewUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "controls/ControlRegistry.h"

#include <QBuffer>
#include <QUiLoader>
#include <gtest/gtest.h>
#include <memory>

namespace holta::controls::test {
namespace {

// The window's factory in miniature: our classes by name, Qt's for the rest.
class Loader final : public QUiLoader {
public:
    // Registration happens in the constructor, so every class is known before load runs.
    Loader() { RegisterCustomControls(m_registry); }
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        // The registry receives only the class and parent. The layout's name is applied here,
        // otherwise findChild by name would fail.
        if (QWidget* own = m_registry.Create(className, parent)) {
            own->setObjectName(name);
            return own;
        }
        return QUiLoader::createWidget(className, parent, name);
    }

private:
    ControlRegistry m_registry;
};

// A device page as a designer layout writes it: a key panel with key buttons
// and a chart, attributes as properties of their own names.
constexpr char kLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="page">
  <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>
  <widget class="SelectPanel" name="SelectPanel">
   <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>100</height></rect></property>
   <property name="bkimage"><string>keyboard.png</string></property>
   <widget class="DeviceKeyButton" name="key_4">
    <property name="geometry"><rect><x>10</x><y>10</y><width>40</width><height>40</height></rect></property>
    <property name="text"><string>A</string></property>
    <property name="lightimage"><string>keys/light.png</string></property>
    <property name="keysetimage"><string>file='keys/mark.png' source='0,0,8,8'</string></property>
   </widget>
   <widget class="CDeviceKeyButtonUI" name="light_0">
    <property name="geometry"><rect><x>60</x><y>10</y><width>40</width><height>40</height></rect></property>
   </widget>
  </widget>
  <widget class="ChartView" name="usage_chart">
   <property name="geometry"><rect><x>0</x><y>110</y><width>300</width><height>150</height></rect></property>
   <property name="view"><string>histpgram</string></property>
   <property name="showtext"><bool>false</bool></property>
   <property name="pillarimagewidth"><number>18</number></property>
   <property name="fontindex"><number>2</number></property>
  </widget>
  <widget class="HandImgSelectButton" name="picture">
   <property name="geometry"><rect><x>310</x><y>0</y><width>80</width><height>80</height></rect></property>
   <property name="cursorname"><string>sizeall</string></property>
  </widget>
 </widget>
</ui>
)";

TEST(LayoutLoad, DesignerLayoutBuildsOurControlsWithTheirAttributes) {
    // The buffer reads from bytes, so bytes must outlive it.
    QByteArray bytes(kLayout);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    Loader loader;
    // The page is the top-level widget, and deleting it also deletes every loaded child.
    std::unique_ptr<QWidget> page(loader.load(&buffer));
    ASSERT_NE(page, nullptr) << loader.errorString().toStdString();

    auto* panel = page->findChild<CSelectPanelUI*>(QStringLiteral("SelectPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BackgroundImage(), QStringLiteral("keyboard.png"));
    // The layout uses two class names, "DeviceKeyButton" and "CDeviceKeyButtonUI", and both must
    // register as key buttons of the panel.
    ASSERT_EQ(panel->KeyButtons().size(), 2);
    auto* key = panel->findChild<CDeviceKeyButtonUI*>(QStringLiteral("key_4"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->geometry(), QRect(10, 10, 40, 40));
    EXPECT_EQ(key->text(), QStringLiteral("A"));
    EXPECT_EQ(key->LightImage(), QStringLiteral("keys/light.png"));
    // The keyset image keeps its file and source string verbatim.
    EXPECT_EQ(key->KeysetImage(), QStringLiteral("file='keys/mark.png' source='0,0,8,8'"));

    auto* chart = page->findChild<CChartViewUI*>(QStringLiteral("usage_chart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ViewMode(), CChartViewUI::Mode::Histogram);
    EXPECT_FALSE(chart->ShowText());
    EXPECT_EQ(chart->PillarImageWidth(), 18);
    EXPECT_EQ(chart->FontIndex(), 2);

    auto* picture = page->findChild<CHandImgSelectButtonUI*>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    // The cursorname value "sizeall" maps to Qt::SizeAllCursor.
    EXPECT_EQ(picture->cursor().shape(), Qt::SizeAllCursor);
}

} // namespace
} // namespace holta::controls::test
