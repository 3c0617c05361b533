/*
 * Renders the custom controls in realistic states inside shown windows and grabs them as pictures,
 * so painting runs end to end. RenderTest builds on SkinFolderFixture, so image names given to the
 * controls resolve into a temporary skin folder. Keep grabs a widget, asserts the picture is not
 * null and, when HOLTA_CONTROLS_RENDER_DIR is set, saves it there as name.png. Most tests only
 * check that a picture comes out; the light-image test also samples pixels to check how a key's
 * colour and level reach the drawn light.
 */
#include "Printers.h"
#include "SkinFolderFixture.h"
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

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace holta::controls::test {
namespace {

// Renders the controls as the program shows them. With
// HOLTA_CONTROLS_RENDER_DIR set the pictures are kept there to be looked at.
class RenderTest : public SkinFolderFixture {
protected:
    // Because this is a static void helper, a failing ASSERT returns only from Keep; the calling
    // test goes on. With the variable empty or unset, nothing is written to disk.
    static void Keep(QWidget& widget, const char* name) {
        const QPixmap picture = widget.grab();
        ASSERT_FALSE(picture.isNull());
        const QString folder = qEnvironmentVariable("HOLTA_CONTROLS_RENDER_DIR");
        if (!folder.isEmpty()) {
            // mkpath builds any missing parent folders and succeeds if the folder already exists,
            // so the save does not fail on a fresh path.
            QDir().mkpath(folder);
            EXPECT_TRUE(
                picture.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
        }
    }
};

TEST_F(RenderTest, KeyPanelWithLightsMarksAndSelection) {
    CSelectPanelUI panel;
    panel.setAutoFillBackground(true);
    panel.resize(420, 150);
    // There are 21 legends for 21 keys, laid out in three rows of seven.
    const char* legends[] = {"Esc", "F1", "F2", "F3",  "F4", "F5", "F6", "~", "1", "2", "3",
                             "4",   "5",  "6",  "Tab", "Q",  "W",  "E",  "R", "T", "Y"};
    const quint32 colours[] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
    std::vector<CDeviceKeyButtonUI*> keys;
    for (int i = 0; i < 21; ++i) {
        auto* key = new CDeviceKeyButtonUI(&panel);
        const int row = i / 7;
        // Column pitch is 46 for 40-px keys, which leaves 6-px gaps, and each row shifts 8 px
        // right. For example, key 15 (row 2, column 1) lands at x = 12 + 46 + 16 = 74 and y = 12 +
        // 88 = 100.
        key->setGeometry(12 + (i % 7) * 46 + row * 8, 12 + row * 44, 40, 40);
        key->setText(QString::fromLatin1(legends[i]));
        // Row 1 (keys 7 to 13) stays unlit. Row 0 is lit at level 255 and row 2 at 120, each key
        // taking its column's colour.
        if (row != 1) {
            key->SetLight(colours[i % 7], row == 0 ? 255 : 120, true);
        }
        keys.push_back(key);
    }
    // One marked key is in the lit bottom row and one in the unlit middle row, so the mark is
    // drawn both with and without a light.
    keys[16]->SetKeysetMarkShown(true);
    keys[9]->SetKeysetMarkShown(true);
    panel.show();
    // Window-level mouse events need a mapped window, so the test waits for exposure before
    // sending any.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Select the middle row, then start another drag and hold it.
    QTest::mousePress(panel.windowHandle(), Qt::LeftButton, {}, QPoint(5, 60));
    QTest::mouseMove(panel.windowHandle(), QPoint(200, 70));
    QTest::mouseRelease(panel.windowHandle(), Qt::LeftButton, {}, QPoint(200, 70));
    // The point (390, 145) is empty panel below and right of the last key (304..344, 100..140).
    // The drag is left open so that the grab shows a selection rectangle in progress.
    QTest::mousePress(panel.windowHandle(), Qt::LeftButton, {}, QPoint(390, 145));
    QTest::mouseMove(panel.windowHandle(), QPoint(250, 100));
    EXPECT_TRUE(panel.IsDragging());
    Keep(panel, "key-panel");
    // The drag is released only after the grab, so it ends before the panel is destroyed.
    QTest::mouseRelease(panel.windowHandle(), Qt::LeftButton, {}, QPoint(250, 100));
}

TEST_F(RenderTest, RingsChartsAndWaveform) {
    QWidget board;
    board.setAutoFillBackground(true);
    board.resize(640, 360);
    for (int i = 0; i < 3; ++i) {
        auto* ring = new CCircleProgressUI(&board);
        ring->setGeometry(20 + i * 90, 20, 72, 72);
        // The three rings show 25, 66 and 100, and only the middle one shows its text.
        ring->setValue(i == 0 ? 25 : (i == 1 ? 66 : 100));
        ring->setTextVisible(i == 1);
        ring->setFormat(QStringLiteral("%p%"));
    }
    auto* pie = new CChartViewUI(&board);
    pie->setGeometry(300, 10, 320, 170);
    for (const auto& [name, value] :
         {std::pair{"Keyboard", 42.0}, {"Mouse", 27.0}, {"Headset", 18.0}, {"Pad", 9.0}}) {
        pie->AddItem(QString::fromLatin1(name), value);
    }
    auto* bars = new CChartViewUI(&board);
    bars->setGeometry(300, 190, 320, 160);
    // The second chart gets the "histpgram" view and a 22-px pillar width, while the first keeps
    // its default view, so both paths are painted.
    bars->SetView(QStringLiteral("histpgram"));
    bars->SetPillarImageWidth(22);
    for (const auto& [name, value] :
         {std::pair{"Mon", 3.0}, {"Tue", 5.0}, {"Wed", 2.0}, {"Thu", 7.0}, {"Fri", 4.0}}) {
        bars->AddItem(QString::fromLatin1(name), value);
    }
    auto* wave = new CAudioRecordUI(&board);
    wave->setGeometry(20, 120, 260, 60);
    std::vector<qint32> levels(500);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The values centre on 4096 and swing by at most 3500, so they stay within 596..7596.
        // sin(i/9) repeats about every 57 samples and cos(i/31) about every 195, which varies the
        // envelope; at i = 0 the level is exactly 4096.
        levels[i] = static_cast<qint32>(4096 + 3500 * std::sin(static_cast<double>(i) / 9.0) *
                                                   std::cos(static_cast<double>(i) / 31.0));
    }
    wave->SetLevels(levels);
    auto* record = new CRedioMacroButtonUI(&board);
    record->setGeometry(20, 200, 120, 34);
    record->setText(QStringLiteral("Record"));
    // The pulse runs on its own timer, so the level caught by the grab depends on timing; the test
    // checks only that the pulsing button paints.
    record->StartPulse();
    auto* hand = new CHandImgButtonUI(&board);
    hand->setGeometry(150, 200, 60, 60);
    // No file of this name exists in the skin folder, so the button paints with its image lookup
    // failing.
    hand->SetHandImage(QStringLiteral("missing-hand.png"));
    auto* picture = new CHandImgSelectButtonUI(&board);
    picture->setGeometry(220, 200, 60, 60);
    // MakePicture writes a 120×120 four-colour picture into the skin folder and returns its name,
    // so this image does resolve.
    picture->SetHandImage(MakePicture(QStringLiteral("pic.png"), {120, 120}));
    auto* row1 = new CComboEditContainerElementUI(&board);
    row1->setGeometry(20, 270, 260, 30);
    row1->Text1()->setText(QStringLiteral("Key down  A"));
    row1->Text2()->setText(QStringLiteral("ms"));
    row1->DelayEdit()->setText(QStringLiteral("35"));
    row1->Select(true);
    auto* row2 = new CCloudShareListItemUI(&board);
    row2->setGeometry(20, 305, 260, 30);
    auto* label = new QLabel(QStringLiteral("  Shared profile: FPS"), row2);
    label->setGeometry(0, 0, 260, 30);
    // The label lies over the whole row; making it transparent to the mouse lets pointer events
    // reach row2 instead.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The enter event is sent directly, so the row paints its hover look no matter where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row2, &enter);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    Keep(board, "board");
}

TEST_F(RenderTest, LightImageTakesTheKeyColourAndLevel) {
    // A white ring as the light shape: the key's colour fills it, nothing else.
    QFile svg(m_skin.filePath(QStringLiteral("light.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
        R"(<rect x="3" y="3" width="34" height="34" rx="6" fill="none" stroke="white" stroke-width="4"/></svg>)");
    svg.close();
    QWidget row;
    row.setAutoFillBackground(true);
    row.resize(150, 50);
    std::vector<CDeviceKeyButtonUI*> keys;
    for (int i = 0; i < 3; ++i) {
        auto* key = new CDeviceKeyButtonUI(&row);
        // The keys sit at x = 5, 53 and 101, each 40×40, the same size as the SVG.
        key->setGeometry(5 + i * 48, 5, 40, 40);
        key->SetLightImage(QStringLiteral("light.svg"));
        key->setText(QString::number(i + 1));
        keys.push_back(key);
    }
    keys[0]->SetLight(0x0000FF, 255, true);  // red, full
    keys[1]->SetLight(0x0000FF, 80, true);   // red, dim
    keys[2]->SetLight(0x0000FF, 255, false); // off
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    // Each key is grabbed on its own, so (3, 20) is in key coordinates. The ring's 4-px stroke is
    // centred on x = 3 and covers x = 1..5, so the sample lies mid-stroke at half height.
    const QColor full = keys[0]->grab().toImage().pixelColor(3, 20);
    const QColor dim = keys[1]->grab().toImage().pixelColor(3, 20);
    const QColor off = keys[2]->grab().toImage().pixelColor(3, 20);
    // Full light must come out strongly red with little green. The dim key's red must lie strictly
    // between the off key and the full key, which shows that level scales the colour and that an
    // off light draws less.
    EXPECT_GT(full.red(), 200);
    EXPECT_LT(full.green(), 60);
    EXPECT_GT(dim.red(), off.red());
    EXPECT_LT(dim.red(), full.red());
    Keep(row, "light-image");
}

} // namespace
} // namespace holta::controls::test
