/*
 * Tests two list row controls. For the combo-edit row it checks the named child widgets, click and
 * Ctrl-click selection, Return activation, the optional context menu and the timer notification.
 * For the cloud-share row it checks that a double click activates and that hover draws a frame
 * only on unselected rows. Every case reads the notifications each row sends through NotifyLog.
 */
#include "NotifyLog.h"
#include "Printers.h"
#include "controls/CCloudShareListItemUI.h"
#include "controls/CComboEditContainerElementUI.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace holta::controls::test {
namespace {

class ComboEditRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout and both rows are children of m_list, which deletes them. The raw pointers
        // stay valid for the whole test.
        auto* layout = new QVBoxLayout(&m_list);
        m_first = new CComboEditContainerElementUI(&m_list);
        m_second = new CComboEditContainerElementUI(&m_list);
        layout->addWidget(m_first);
        layout->addWidget(m_second);
        // Only the first row is logged, so every notification in these tests comes from it.
        m_log.Listen(*m_first);
        m_list.resize(300, 80);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    QWidget m_list;
    CComboEditContainerElementUI* m_first = nullptr;
    CComboEditContainerElementUI* m_second = nullptr;
    NotifyLog m_log;
};

TEST_F(ComboEditRowTest, HasItsNamedChildren) {
    EXPECT_EQ(m_first->findChild<QLabel*>(QStringLiteral("text1")), m_first->Text1());
    EXPECT_EQ(m_first->findChild<QLabel*>(QStringLiteral("text2")), m_first->Text2());
    EXPECT_EQ(m_first->findChild<QLineEdit*>(QStringLiteral("delay_edit")), m_first->DelayEdit());
}

TEST_F(ComboEditRowTest, ClickSelectsAloneAndSendsItemclick) {
    m_second->Select(true);
    // A plain click clears the other row's selection. It sends "itemselect" before "itemclick".
    QTest::mouseClick(m_first, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m_first->IsSelected());
    EXPECT_FALSE(m_second->IsSelected());
    EXPECT_EQ(m_log.Types(),
              (std::vector<QString>{QStringLiteral("itemselect"), QStringLiteral("itemclick")}));
}

TEST_F(ComboEditRowTest, CtrlClickTogglesAndKeepsOthers) {
    m_second->Select(true);
    // With Ctrl, a click toggles only the clicked row, and the second row keeps its selection.
    QTest::mouseClick(m_first, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_TRUE(m_first->IsSelected());
    EXPECT_TRUE(m_second->IsSelected());
    QTest::mouseClick(m_first, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_FALSE(m_first->IsSelected());
}

TEST_F(ComboEditRowTest, EnterActivatesThenSendsReturn) {
    // Return sends "itemactivate" followed by "return", and a disabled row sends neither.
    QTest::keyClick(m_first, Qt::Key_Return);
    EXPECT_EQ(m_log.Types(),
              (std::vector<QString>{QStringLiteral("itemactivate"), QStringLiteral("return")}));
    m_log.sent.clear();
    m_first->setEnabled(false);
    QTest::keyClick(m_first, Qt::Key_Return);
    EXPECT_TRUE(m_log.sent.empty());
}

TEST_F(ComboEditRowTest, MenuOnlyWhenInUse) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(7, 9), QPoint(7, 9));
    // Without the Menu attribute a context request sends nothing. Once the attribute is "true",
    // one "menu" notification carries the x and y as its two parameters.
    QCoreApplication::sendEvent(m_first, &request);
    EXPECT_TRUE(m_log.sent.empty());
    m_first->SetAttribute(QStringLiteral("Menu"), QStringLiteral("true"));
    QCoreApplication::sendEvent(m_first, &request);
    ASSERT_EQ(m_log.sent.size(), 1u);
    EXPECT_EQ(m_log.sent[0].type, QStringLiteral("menu"));
    EXPECT_EQ(m_log.sent[0].wParam.toInt(), 7);
    EXPECT_EQ(m_log.sent[0].lParam.toInt(), 9);
}

TEST_F(ComboEditRowTest, TimerSendsTimer) {
    // The notification's first parameter is the id that startTimer returned, and the wait gives up
    // after 1000 ms.
    const int id = m_first->startTimer(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.Count(QStringLiteral("timer")) > 0; }, 1000));
    m_first->killTimer(id);
    EXPECT_EQ(m_log.sent[0].wParam.toInt(), id);
}

TEST(CloudShareRow, DoubleClickActivatesAndHoverFramesUnselectedRow) {
    QWidget list;
    auto* row = new CCloudShareListItemUI(&list);
    row->resize(200, 30);
    NotifyLog log;
    log.Listen(*row);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log.Count(QStringLiteral("itemactivate")), 1);

    // Leave is sent first so the row starts unhovered before the cold image is taken.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    EXPECT_FALSE(row->IsHot());
    const QImage cold = row->grab().toImage();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->IsHot());
    const QImage hot = row->grab().toImage();
    // In column 0 the hot image differs from the middle, which marks the frame edge.
    EXPECT_EQ(cold.pixelColor(0, 15), cold.pixelColor(100, 15)) << "no frame";
    EXPECT_NE(hot.pixelColor(0, 15), hot.pixelColor(100, 15)) << "the frame";

    row->Select(true);
    const QImage selected = row->grab().toImage();
    // Once the row is selected, its right edge matches the middle, so no frame is drawn.
    EXPECT_EQ(selected.pixelColor(199, 15), selected.pixelColor(100, 15))
        << "a selected row shows no hover frame";
}

} // namespace
} // namespace holta::controls::test
