#include "editors/macro/MacroEditorScreenshot.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace holta::editors {
namespace {

// Writes the macro editor with a recorded macro into the folder named by
// HOLTA_MACRO_SCREENSHOTS, in English, for a person to look at.
TEST(MacroEditorScreenshot, RecordedMacro) {
    const QString outFolder = qEnvironmentVariable("HOLTA_MACRO_SCREENSHOTS");
    if (outFolder.isEmpty()) {
        GTEST_SKIP() << "set HOLTA_MACRO_SCREENSHOTS to a folder to write the picture";
    }
    QFile file(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/lang/en.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::filesystem::path folder = std::filesystem::path(temp.path().toStdString()) / "keyboard";
    std::filesystem::create_directories(folder);
    const QImage image = RenderMacroEditorScreenshot(
        folder, [&texts](const QString& key) { return texts.value(key).toString(key); });
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir(outFolder).filePath(QStringLiteral("macro_editor.png"))));
}

} // namespace
} // namespace holta::editors
