#pragma once

#include "controls/SkinImage.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace holta::controls::test {

// A throw-away skin folder that image names resolve against.
class SkinFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_skin.isValid());
        const QString folder = m_skin.path();
        SetSkinFolderResolver([folder] { return folder; });
    }
    void TearDown() override { SetSkinFolderResolver({}); }

    // A picture with a distinct colour in each quadrant, saved as name.
    QString MakePicture(const QString& name, QSize size) const {
        QImage image(size, QImage::Format_ARGB32);
        QPainter painter(&image);
        const int w = size.width() / 2;
        const int h = size.height() / 2;
        painter.fillRect(0, 0, w, h, Qt::red);
        painter.fillRect(w, 0, size.width() - w, h, Qt::green);
        painter.fillRect(0, h, w, size.height() - h, Qt::blue);
        painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
        painter.end();
        EXPECT_TRUE(image.save(m_skin.filePath(name)));
        return name;
    }

    QTemporaryDir m_skin;
};

} // namespace holta::controls::test
