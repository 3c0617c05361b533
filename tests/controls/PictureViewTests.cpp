/*
 * Tests the draggable picture view. It checks which part of a larger picture the control shows and
 * how dragging moves that window within the picture's edges. It also checks the draw string that
 * names the shown part, that the control never clicks, its enter and leave notifications, a
 * missing picture and the cursor attribute. The fixture shows a 100×60 control over a temporary
 * skin folder that MakePicture writes into.
 */
#include "NotifyLog.h"
#include "Printers.h"
#include "SkinFolderFixture.h"
#include "controls/CHandImgSelectButtonUI.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace holta::controls::test {
namespace {

// Edges as left, top, right, bottom.
QRect Edges(int left, int top, int right, int bottom) {
    // Converts edge coordinates into a QRect, so Edges(30, 0, 130, 60) is x 30 with width 100.
    return QRect(left, top, right - left, bottom - top);
}

class PictureViewTest : public SkinFolderFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first so the skin folder exists before pictures are made.
        SkinFolderFixture::SetUp();
        m_view.resize(100, 60);
        m_log.Listen(m_view);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    // One press-move-release drag by (dx, dy) from the control's centre.
    void DragBy(int dx, int dy) {
        // Every drag starts at the centre, (50, 30), so the drag stays inside the 100×60 control.
        const QPoint from(50, 30);
        QTest::mousePress(&m_view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&m_view, from + QPoint(dx, dy));
        QTest::mouseRelease(&m_view, Qt::LeftButton, {}, from + QPoint(dx, dy));
    }

    CHandImgSelectButtonUI m_view;
    NotifyLog m_log;
};

TEST_F(PictureViewTest, LargerPictureShowsItsTopLeftWindow) {
    m_view.SetHandImage(MakePicture(QStringLiteral("big.png"), {200, 150}));
    EXPECT_EQ(m_view.PictureSize(), QSize(200, 150));
    EXPECT_EQ(m_view.ViewWindow(), Edges(0, 0, 100, 60));
    // A picture larger than the control gets a source clause with left, top, right and bottom
    // edges.
    EXPECT_EQ(m_view.DrawString(), QStringLiteral("file='big.png' source='0,0,100,60'"));
}

struct DragStep {
    int dx;
    int dy;
    QRect view;
};

TEST_F(PictureViewTest, DraggingMovesTheWindowAndStopsAtThePictureEdges) {
    m_view.SetHandImage(MakePicture(QStringLiteral("big.png"), {200, 150}));
    // The window moves opposite to the drag, and its left is clamped to 0…100 (200 − 100) and its
    // top to 0…90 (150 − 60). For example, 30 + 100 = 130 clamps to 100, and 70 + 70 = 140 clamps
    // to 90. In the last step, x becomes 0 + 10 and y becomes 50 − 200, which clamps to 0.
    const DragStep steps[] = {
        {-30, 0, Edges(30, 0, 130, 60)},   // left shows more of the right side
        {-100, 0, Edges(100, 0, 200, 60)}, // stops at the right edge, width kept
        {-5, 0, Edges(100, 0, 200, 60)},   // already there
        {20, 0, Edges(80, 0, 180, 60)},
        {150, 0, Edges(0, 0, 100, 60)},   // past the left edge: left becomes 0
        {0, -70, Edges(0, 70, 100, 130)}, // up shows lower parts
        {0, -70, Edges(0, 90, 100, 150)}, // stops at the bottom edge
        {0, 40, Edges(0, 50, 100, 110)},
        {-10, 200, Edges(10, 0, 110, 60)}, // both axes at once
    };
    for (const DragStep& step : steps) {
        DragBy(step.dx, step.dy);
        EXPECT_EQ(m_view.ViewWindow(), step.view) << "after a drag by " << step.dx << ", " << step.dy;
    }
    EXPECT_EQ(m_view.DrawString(), QStringLiteral("file='big.png' source='10,0,110,60'"));
}

TEST_F(PictureViewTest, PictureNoLargerThanTheControlNeverMoves) {
    m_view.SetHandImage(MakePicture(QStringLiteral("small.png"), {80, 60}));
    // A picture no larger than the control has a plain file name as its draw string, with no
    // source.
    EXPECT_EQ(m_view.DrawString(), QStringLiteral("small.png"));
    for (const QPoint d : {QPoint(-40, 0), QPoint(40, 0), QPoint(0, -40), QPoint(0, 40)}) {
        DragBy(d.x(), d.y());
        EXPECT_EQ(m_view.ViewWindow(), Edges(0, 0, 100, 60));
    }
}

TEST_F(PictureViewTest, WiderOnlyPictureMovesOnlySideways) {
    // The picture is 40 high, below the control's 60, so only x moves. The window stays 60 tall.
    m_view.SetHandImage(MakePicture(QStringLiteral("wide.png"), {300, 40}));
    DragBy(-50, -50);
    EXPECT_EQ(m_view.ViewWindow(), Edges(50, 0, 150, 60));
}

TEST_F(PictureViewTest, NeverClicks) {
    m_view.SetHandImage(MakePicture(QStringLiteral("big.png"), {200, 150}));
    QSignalSpy clicked(&m_view, &QAbstractButton::clicked);
    // A click, a drag and Space all emit no clicked signal, and the button never stays down.
    QTest::mouseClick(&m_view, Qt::LeftButton);
    DragBy(-10, 0);
    QTest::keyClick(&m_view, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(m_view.isDown());
}

TEST_F(PictureViewTest, TellsEnterAndLeave) {
    m_log.sent.clear();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&m_view, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&m_view, &leave);
    // Entering and leaving send "msenter" and then "msleave", in that order.
    EXPECT_EQ(m_log.Types(), (std::vector<QString>{QStringLiteral("msenter"), QStringLiteral("msleave")}));
}

TEST_F(PictureViewTest, MissingPictureIsHarmless) {
    // A file that cannot be read gives a 0×0 picture. The window stays at its origin and painting
    // still yields an image.
    m_view.SetHandImage(QStringLiteral("nowhere.png"));
    EXPECT_EQ(m_view.PictureSize(), QSize(0, 0));
    DragBy(-30, -30);
    EXPECT_EQ(m_view.ViewWindow(), Edges(0, 0, 100, 60));
    EXPECT_FALSE(m_view.grab().isNull());
}

TEST_F(PictureViewTest, CursorAttributeTakesKnownNamesOnly) {
    // Attribute names ignore case, so "CURSOR" works, but values must be known cursor names. An
    // unknown value keeps both the shape and the stored name.
    EXPECT_TRUE(m_view.SetAttribute(QStringLiteral("cursor"), QStringLiteral("hand")));
    EXPECT_EQ(m_view.cursor().shape(), Qt::PointingHandCursor);
    m_view.SetAttribute(QStringLiteral("CURSOR"), QStringLiteral("sizewe"));
    EXPECT_EQ(m_view.cursor().shape(), Qt::SizeHorCursor);
    m_view.SetAttribute(QStringLiteral("cursor"), QStringLiteral("pointer"));
    EXPECT_EQ(m_view.cursor().shape(), Qt::SizeHorCursor) << "unknown names are ignored";
    EXPECT_EQ(m_view.CursorName(), QStringLiteral("sizewe"));
}

} // namespace
} // namespace holta::controls::test
