/*
 * Renders the lighting editor to PNG files for a person to look at, and runs only when
 * HOLTA_LIGHT_SCREENSHOTS names an output folder. It builds the editor inside a host widget styled
 * with the shipped dark theme, and gives it a text prompt backed by the shipped English strings.
 * It attaches a keyboard page and then a mouse page, and saves one picture per effect or view
 * through the grab helpers. The last checks confirm that taking pictures sent no records to either
 * page.
 */
#include "editors/lighting/LightEditorScreenshot.h"
#include "test_light_editor_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace holta::editors::testing {
namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields an empty string; the style sheet and the English object
    // are then empty, so texts fall back to their keys.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes the lighting editor into the folder named by HOLTA_LIGHT_SCREENSHOTS,
// in the dark theme with English texts, for a person to look at: two keyboard
// effects, the music colours, the custom colour group editor and a mouse.
TEST(LightEditorScreenshot, EffectsAndCustomGroups) {
    const QString outFolder = qEnvironmentVariable("HOLTA_LIGHT_SCREENSHOTS");
    if (outFolder.isEmpty()) {
        GTEST_SKIP() << "set HOLTA_LIGHT_SCREENSHOTS to a folder to write the pictures";
    }
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::filesystem::path root(temp.path().toStdString());
    // The same folder layout as the fixture's, built by hand because this test does not use the
    // fixture.
    const store::DataFolders folders(std::filesystem::path(HOLTA_SOURCE_DATA_DIR) / "DefaultData",
                                     root / "data", root / "config");
    const QString data = QStringLiteral(HOLTA_SOURCE_DATA_DIR);
    const QJsonObject english =
        QJsonDocument::fromJson(ReadText(data + QStringLiteral("/lang/en.json")).toUtf8()).object();

    // The window's theme comes from its style sheet; the host plays the window.
    QWidget host;
    host.setStyleSheet(ReadText(data + QStringLiteral("/skin/theme/dark.qss")));
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* editor = new CLightControlUI(&host);
    layout->addWidget(editor);
    editor->SetDataFolders(folders);
    LightEditorPrompts prompts;
    // toString returns the key when the entry is missing or not a string, so an unknown key shows
    // as itself.
    prompts.text = [&english](const QString& key) { return english.value(key).toString(key); };
    editor->SetPrompts(prompts);

    // The records are filled before SetPage, so the first picture shows them.
    FakeLightPage keyboard;
    keyboard.light.selectItem = 1;
    keyboard.light.light = 3;
    keyboard.light.speed = 2;
    keyboard.light.fx = 1;
    keyboard.light.multiColor = 0;
    keyboard.light.red = 0;
    keyboard.light.green = 178;
    keyboard.light.blue = 255;
    keyboard.light.customGroup = 1;
    keyboard.audio = {0, 0, 0, 40, 255, 64, 0, 0, 1};
    editor->SetPage(&keyboard);
    host.resize(920, 430);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const QDir dir(outFolder);
    // save returns false if the file cannot be written, which fails the check without stopping the
    // test.
    EXPECT_TRUE(
        GrabLightEditorWithEffect(*editor, 1).save(dir.filePath(QStringLiteral("light_editor_wave.png"))));
    EXPECT_TRUE(GrabLightEditorWithEffect(*editor, 17)
                    .save(dir.filePath(QStringLiteral("light_editor_variant.png"))));
    EXPECT_TRUE(
        GrabLightEditorWithEffect(*editor, 29).save(dir.filePath(QStringLiteral("light_editor_music.png"))));
    EXPECT_TRUE(
        GrabCustomGroupEditor(*editor).save(dir.filePath(QStringLiteral("light_editor_custom_groups.png"))));

    FakeLightPage mouse;
    mouse.type = kMouseType;
    mouse.model = store::kMouseModel;
    mouse.light.selectItem = 4;
    mouse.light.light = 4;
    mouse.light.red = 255;
    mouse.light.green = 64;
    mouse.light.multiColor = 1;
    editor->SetPage(&mouse);
    // Mouse effect 4 is in the set that shows the same-effect button with several devices, so the
    // picture includes that button.
    editor->SetSeveralDevices(true);
    EXPECT_TRUE(
        GrabLightEditorWithEffect(*editor, 4).save(dir.filePath(QStringLiteral("light_editor_mouse.png"))));
    // Neither page received ApplyLightInfo calls, so grabbing effects sent nothing back to them.
    EXPECT_TRUE(keyboard.applied.empty());
    EXPECT_TRUE(mouse.applied.empty());
}

} // namespace
} // namespace holta::editors::testing
