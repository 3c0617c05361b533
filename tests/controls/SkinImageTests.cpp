/*
 * Tests the SkinImage helpers. ParseImageString splits either a bare file name or quoted
 * key='value' pairs into a file, an optional source rectangle and a fade; FormatImageString writes
 * the same form back. DrawImageString and ResolveImagePath are checked against the temporary skin
 * folder from SkinFolderFixture.
 */
#include "Printers.h"
#include "SkinFolderFixture.h"
#include "controls/SkinImage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace holta::controls::test {
namespace {

TEST(ImageString, BareNameIsTheFile) {
    const ImageString image = ParseImageString(QStringLiteral("keys/cap.png"));
    EXPECT_EQ(image.file, QStringLiteral("keys/cap.png"));
    EXPECT_FALSE(image.source.has_value());
    // Without a fade key, fade defaults to 255.
    EXPECT_EQ(image.fade, 255);
}

TEST(ImageString, ReadsFileSourceAndFade) {
    const ImageString image =
        ParseImageString(QStringLiteral("file='a b.png' source='10,20,110,60' fade='300'"));
    EXPECT_EQ(image.file, QStringLiteral("a b.png"));
    ASSERT_TRUE(image.source.has_value());
    // The source is read as left,top,right,bottom, so 10,20,110,60 becomes a width of 100 and a
    // height of 40.
    EXPECT_EQ(*image.source, QRect(10, 20, 100, 40));
    EXPECT_EQ(image.fade, 255) << "clamped";
    // A res key also supplies the file name, in place of file.
    EXPECT_EQ(ParseImageString(QStringLiteral("res='pulse' fade='80'")).file, QStringLiteral("pulse"));
}

TEST(ImageString, FormatAndParseAgree) {
    const QString text = FormatImageString(QStringLiteral("p.png"), QRect(3, 4, 10, 20));
    // The formatter writes right and bottom edges: 3 + 10 = 13 and 4 + 20 = 24.
    EXPECT_EQ(text, QStringLiteral("file='p.png' source='3,4,13,24'"));
    EXPECT_EQ(*ParseImageString(text).source, QRect(3, 4, 10, 20));
}

TEST(ImageString, BadSourceIsDropped) {
    // A source whose right and bottom lie before its left and top is dropped, as is one with a
    // non-numeric field.
    EXPECT_FALSE(ParseImageString(QStringLiteral("file='a' source='5,5,1,1'")).source.has_value());
    EXPECT_FALSE(ParseImageString(QStringLiteral("file='a' source='x,1,2,3'")).source.has_value());
}

class DrawImageTest : public SkinFolderFixture {};

// The 20×20 picture has 10×10 quadrants, and the 40×20 source maps 1:1 onto the 40×20 canvas. So x
// = 5 is red, x = 15 is green, and x = 30 keeps the black fill, while the call still reports
// success.
TEST_F(DrawImageTest, SourceBeyondThePictureDrawsOnlyWhatExists) {
    MakePicture(QStringLiteral("p.png"), {20, 20});
    QImage canvas(40, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // The right half of the source lies past the picture.
    EXPECT_TRUE(
        DrawImageString(painter, QRectF(0, 0, 40, 20), QStringLiteral("file='p.png' source='0,0,40,20'")));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(15, 5), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(30, 5), QColor(Qt::black));
}

TEST_F(DrawImageTest, MissingFileDrawsNothing) {
    QImage canvas(10, 10, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    EXPECT_FALSE(DrawImageString(painter, QRectF(0, 0, 10, 10), QStringLiteral("none.png")));
    // An empty image string also draws nothing and returns false.
    EXPECT_FALSE(DrawImageString(painter, QRectF(0, 0, 10, 10), QString()));
}

TEST_F(DrawImageTest, NamesResolveInTheSkinFolder) {
    // Backslashes become slashes and relative names land in the skin folder; absolute paths and Qt
    // resource paths come back unchanged.
    EXPECT_EQ(ResolveImagePath(QStringLiteral("keys\\cap.png")),
              m_skin.filePath(QStringLiteral("keys/cap.png")));
    EXPECT_EQ(ResolveImagePath(QStringLiteral("/abs/x.png")), QStringLiteral("/abs/x.png"));
    EXPECT_EQ(ResolveImagePath(QStringLiteral(":/res/x.png")), QStringLiteral(":/res/x.png"));
}

} // namespace
} // namespace holta::controls::test
