#include "shell/ui/UiLoader.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pages keep profiles: they go to a folder of the run's own, never to
    // the user's data.
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", userData.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", userData.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    holta::shell::UiLoader::SetSkinFolder(QStringLiteral(HOLTA_SKIN_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
