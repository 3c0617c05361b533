/*
 * Drives CSelectPanelUI's rubber-band selection with mouse events sent through its window, and
 * checks which key buttons end up selected, what the panel reports mid-drag and which
 * notifications NotifyLog records. The fixture nests the fourth key inside a plain box, so the
 * tests show that selection reaches keys that are not direct children. Drag sends a press, the
 * moves and a release in that order; Selected turns key states into indices. SelectAll drags over
 * the whole panel and clears the log, so later counts see only the test's own drag.
 */
#include "NotifyLog.h"
#include "Printers.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CSelectPanelUI.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace holta::controls::test {
namespace {

// A panel with three keys in a row and a fourth inside a nested box, shown in
// its own window; mouse events go through the window as real ones do.
class SelectPanelTest : public ::testing::Test {
protected:
    // The three row keys span x 10..50, 60..100 and 110..150 at y 10..50. The nested key spans
    // (210, 70) to (250, 110) in panel coordinates.
    void SetUp() override {
        m_panel.resize(320, 140);
        for (int i = 0; i < 3; ++i) {
            m_keys.push_back(new CDeviceKeyButtonUI(&m_panel));
            m_keys.back()->setGeometry(10 + 50 * i, 10, 40, 40);
        }
        auto* box = new QWidget(&m_panel);
        box->setGeometry(200, 60, 100, 70);
        m_keys.push_back(new CDeviceKeyButtonUI(box));
        m_keys.back()->setGeometry(10, 10, 40, 40); // (210, 70) on the panel
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            m_keys[i]->setText(QString::number(i));
        }
        // The log listens before the panel is shown, so it records everything from the first event
        // on.
        m_log.Listen(m_panel);
        m_panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
    }

    // Press at the first point, move through the middle ones, release at the last.
    void Drag(const std::vector<QPoint>& points, Qt::MouseButton button = Qt::LeftButton) {
        QWindow* window = m_panel.windowHandle();
        QTest::mousePress(window, button, {}, points.front());
        // Only the points between the first and the last become moves. A two-point list sends a
        // press and a release with no move at all, which the click cases rely on.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            QTest::mouseMove(window, points[i]);
        }
        QTest::mouseRelease(window, button, {}, points.back());
    }

    // The indices follow m_keys order, so index 3 is always the nested key.
    std::set<std::size_t> Selected() const {
        std::set<std::size_t> selected;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i]->IsSelected()) {
                selected.insert(i);
            }
        }
        return selected;
    }

    void SelectAll() {
        // The press at (315, 135) is empty bottom-right panel. The single move and the release at
        // (1, 1) span a rectangle over all four keys.
        Drag({{315, 135}, {1, 1}, {1, 1}});
        ASSERT_EQ(Selected().size(), m_keys.size());
        // Clearing the log makes a later click_select_end count see only the drag under test.
        m_log.sent.clear();
    }

    CSelectPanelUI m_panel;
    std::vector<CDeviceKeyButtonUI*> m_keys;
    NotifyLog m_log;
};

// startAllSelected runs SelectAll first, so a case can show keys losing their selection. selected
// lists the expected key indices, and notifies says whether one click_select_end is expected.
struct DragCase {
    const char* name;
    bool startAllSelected;
    std::vector<QPoint> points;
    std::set<std::size_t> selected;
    bool notifies;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectPanelDragTest : public SelectPanelTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SelectPanelDragTest, SetsEveryKeyFromTheRectangle) {
    const DragCase& c = GetParam();
    if (c.startAllSelected) {
        SelectAll();
    }
    Drag(c.points);
    EXPECT_EQ(Selected(), c.selected);
    // A finished drag notifies exactly once; a press with no drag notifies not at all.
    EXPECT_EQ(m_log.Count(QStringLiteral("click_select_end")), c.notifies ? 1 : 0);
    EXPECT_FALSE(m_panel.IsDragging());
}

// In OverTwoKeys the rectangle (5,5)-(80,30) only partly covers key 1, yet selects it, so overlap
// is enough. In RightToLeftAndUp the rectangle spans x 55..150, which misses key 0 (ending at 50)
// and takes keys 1 and 2. Points outside the panel still select all the keys inside.
INSTANTIATE_TEST_SUITE_P(
    Drags, SelectPanelDragTest,
    ::testing::Values(
        DragCase{"OverTwoKeys", false, {{5, 5}, {40, 20}, {80, 30}, {80, 30}}, {0, 1}, true},
        DragCase{"RightToLeftAndUp", false, {{150, 55}, {100, 30}, {55, 2}, {55, 2}}, {1, 2}, true},
        DragCase{"ReachesIntoNestedBox", false, {{190, 55}, {215, 75}, {215, 75}}, {3}, true},
        // Keys outside the rectangle lose their selection.
        DragCase{"OverNoKeyClearsAll", true, {{5, 100}, {150, 130}, {150, 130}}, {}, true},
        DragCase{"PastThePanelEdges", false, {{300, 135}, {-40, -30}, {-40, -30}}, {0, 1, 2, 3}, true},
        DragCase{"LeavesAndComesBack", false, {{5, 5}, {-50, 200}, {80, 30}, {80, 30}}, {0, 1}, true},
        // Moved away and back: a drag with an empty rectangle, which takes nothing.
        DragCase{"ZeroSize", true, {{55, 55}, {70, 58}, {55, 55}, {55, 55}}, {}, true},
        // No move at all: not a drag.
        DragCase{"ClickWithoutMove", true, {{55, 55}, {55, 55}}, {0, 1, 2, 3}, false},
        DragCase{"MoveEventAtPressPoint", true, {{55, 55}, {55, 55}, {55, 55}}, {0, 1, 2, 3}, false}),
    [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

// Pressing at (150, 120) and moving to (20, 30) gives a normalised rectangle at (20, 30) sized
// 150−20 = 130 by 120−30 = 90. It covers keys 0 to 2, while the nested key at x 210 lies outside.
TEST_F(SelectPanelTest, RectangleFollowsThePointerWhileDragging) {
    QWindow* window = m_panel.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(150, 120));
    QTest::mouseMove(window, QPoint(20, 30));
    EXPECT_TRUE(m_panel.IsDragging());
    EXPECT_EQ(m_panel.SelectionRect(), QRect(QPoint(20, 30), QSize(130, 90)));
    EXPECT_TRUE(Selected().empty()) << "keys change only when the drag ends";
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(Selected(), (std::set<std::size_t>{0, 1, 2}));
}

TEST_F(SelectPanelTest, PressOnAKeyClicksTheKeyAndSelectsNothing) {
    QSignalSpy clicked(m_keys[1], &QAbstractButton::clicked);
    // The press lands on key 1, so the key takes the mouse and no rubber band starts. Moving out
    // and back to release on the key counts as one click.
    Drag({{80, 30}, {150, 45}, {80, 30}});
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(m_log.Count(QStringLiteral("click_select_end")), 0);
}

TEST_F(SelectPanelTest, DisabledPanelOrOtherButtonDoesNotSelect) {
    // A right-button drag selects nothing, and neither does a left drag on the disabled panel. No
    // notification is sent in either case.
    Drag({{5, 5}, {80, 30}, {80, 30}}, Qt::RightButton);
    EXPECT_TRUE(Selected().empty());
    m_panel.setEnabled(false);
    Drag({{5, 5}, {80, 30}, {80, 30}});
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(m_log.sent.empty());
}

TEST_F(SelectPanelTest, ReportsItsSelectedKeys) {
    Drag({{5, 5}, {80, 30}, {80, 30}});
    // Here the reported keys come back in creation order. KeyButtons also counts the nested key,
    // which gives four.
    const QList<CDeviceKeyButtonUI*> selected = m_panel.SelectedKeyButtons();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0], m_keys[0]);
    EXPECT_EQ(selected[1], m_keys[1]);
    EXPECT_EQ(m_panel.KeyButtons().size(), 4);
}

} // namespace
} // namespace holta::controls::test
