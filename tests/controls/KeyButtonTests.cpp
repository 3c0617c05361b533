/*
 * Tests the device key button. It checks the initial light and mark state and the double-click
 * notification that replaces a second click. It also checks which setters repaint, unpacking a
 * packed light colour, and the lit colour on screen. A fixture shows the key in a real window and
 * counts paint events around a single change.
 */
#include "NotifyLog.h"
#include "Printers.h"
#include "controls/CDeviceKeyButtonUI.h"

#include <QEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace holta::controls::test {
namespace {

// Counts paint events reaching the watched object, then passes each event on so painting still
// happens.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

class KeyButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_key.resize(48, 48);
        m_key.setText(QStringLiteral("Q"));
        m_log.Listen(m_key);
        m_key.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_key));
    }

    // Pending events are flushed first so earlier paints are not counted. Two passes after the
    // change also deliver paints that are posted while the first pass runs. The filter is removed
    // before the counter goes out of scope.
    int PaintsAfter(const std::function<void()>& change) {
        QCoreApplication::processEvents();
        PaintCounter counter;
        m_key.installEventFilter(&counter);
        change();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        m_key.removeEventFilter(&counter);
        return counter.paints;
    }

    CDeviceKeyButtonUI m_key;
    NotifyLog m_log;
};

TEST_F(KeyButtonTest, StartsUnlitUnmarkedAndUnselected) {
    // The default light colour is 255 with level 200, and the key is still unlit.
    EXPECT_EQ(m_key.LightColour(), 255u);
    EXPECT_EQ(m_key.LightLevel(), 200);
    EXPECT_FALSE(m_key.IsLit());
    EXPECT_FALSE(m_key.IsKeysetMarkShown());
    EXPECT_FALSE(m_key.IsSelected());
}

TEST_F(KeyButtonTest, DoubleClickSendsDbclickInsteadOfASecondClick) {
    QSignalSpy clicked(&m_key, &QAbstractButton::clicked);
    // QTest::mouseDClick sends only the second click of a pair, so a plain click supplies the
    // first.
    QTest::mouseClick(&m_key, Qt::LeftButton); // the first click of the pair
    QTest::mouseDClick(&m_key, Qt::LeftButton);
    EXPECT_TRUE(m_key.isDown()) << "held down until released";
    QTest::mouseRelease(&m_key, Qt::LeftButton);
    EXPECT_FALSE(m_key.isDown());
    // Only the first click emits clicked. The double click sends "dbclick" and keeps the key down
    // until the release.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(m_log.Types(), std::vector<QString>{QStringLiteral("dbclick")});
    // The next single click is an ordinary click again.
    QTest::mouseClick(&m_key, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(KeyButtonTest, DisabledKeySendsNoDbclick) {
    m_key.setEnabled(false);
    QTest::mouseDClick(&m_key, Qt::LeftButton);
    QTest::mouseRelease(&m_key, Qt::LeftButton);
    // Disabled keys ignore the double click entirely, so nothing is sent.
    EXPECT_TRUE(m_log.sent.empty());
}

TEST_F(KeyButtonTest, KeysetMarkRepaintsOnlyOnChange) {
    // Each setter call that actually changes the mark repaints exactly once, and a call that
    // repeats the current state repaints nothing.
    EXPECT_EQ(PaintsAfter([&] { m_key.SetKeysetMarkShown(false); }), 0) << "hidden already";
    EXPECT_EQ(PaintsAfter([&] { m_key.SetKeysetMarkShown(true); }), 1);
    EXPECT_TRUE(m_key.IsKeysetMarkShown());
    EXPECT_EQ(PaintsAfter([&] { m_key.SetKeysetMarkShown(true); }), 0);
    EXPECT_EQ(PaintsAfter([&] { m_key.SetKeysetMarkShown(false); }), 1);
}

TEST_F(KeyButtonTest, SetLightLeavesTheRepaintToThePage) {
    // The light state updates at once, but no paint event follows.
    EXPECT_EQ(PaintsAfter([&] { m_key.SetLight(0x00FF8000, 128, true); }), 0);
    EXPECT_EQ(m_key.LightColour(), 0x00FF8000u);
    EXPECT_EQ(m_key.LightLevel(), 128);
    EXPECT_TRUE(m_key.IsLit());
}

TEST(KeyButtonColour, UnpacksRedLowGreenMiddleBlueHigh) {
    // 0x00123456 unpacks as red 0x56, green 0x34 and blue 0x12, taking the lowest byte as red.
    EXPECT_EQ(CDeviceKeyButtonUI::ColourFromLight(0x00123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(CDeviceKeyButtonUI::ColourFromLight(0xFF0000FF), QColor(255, 0, 0)) << "top byte ignored";
}

TEST_F(KeyButtonTest, LitKeyShowsItsColour) {
    m_key.SetLight(0x0000FF00, 255, true); // green
    const QImage lit = m_key.grab().toImage();
    m_key.SetLight(0x0000FF00, 255, false);
    const QImage dark = m_key.grab().toImage();
    // A lit green key shows green well above red in the upper centre, while an unlit key stays
    // close to grey.
    const QColor litCentre = lit.pixelColor(24, 12);
    const QColor darkCentre = dark.pixelColor(24, 12);
    EXPECT_GT(litCentre.green(), litCentre.red() + 60);
    EXPECT_LT(std::abs(darkCentre.green() - darkCentre.red()), 30);
}

} // namespace
} // namespace holta::controls::test
