/*
 * Checks by eye the profile panel's look: when HOLTA_PROFILE_SCREENSHOTS names a folder, it builds
 * a panel over a throwaway profile folder seeded from the default keyboard data. It adds, copies,
 * renames and selects profiles so the list has several entries, then saves three PNGs: closed,
 * open, and after ShowProfileMenu(false). Nothing is compared, so a pass only means each picture
 * was saved.
 */
#include "editors/profile/CDeviceProfileUI.h"
#include "editors/profile/ProfilePanelScreenshot.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace holta::editors {
namespace {

// Writes the profile panel, closed and with its list open, into the folder
// named by HOLTA_PROFILE_SCREENSHOTS, for a person to look at.
TEST(ProfileComboScreenshot, PanelClosedAndOpen) {
    const QString outFolder = qEnvironmentVariable("HOLTA_PROFILE_SCREENSHOTS");
    // Without the variable there is nowhere to write, so the test skips rather than failing on
    // machines that do not ask for pictures.
    if (outFolder.isEmpty()) {
        GTEST_SKIP() << "set HOLTA_PROFILE_SCREENSHOTS to a folder to write the pictures";
    }
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The panel gets its own empty folder inside the temporary one, which is removed when the test
    // ends.
    const std::filesystem::path folder = std::filesystem::path(temp.path().toStdString()) / "keyboard";
    std::filesystem::create_directories(folder);

    CDeviceProfileUI panel;
    ASSERT_TRUE(panel.InitProfileList(
        1, folder, std::filesystem::path(HOLTA_SOURCE_DATA_DIR) / "DefaultData" / "keyboard.Json"));
    panel.AddProfile();
    panel.CopyProfile();
    ASSERT_EQ(panel.RenameProfile(QStringLiteral("Gaming")), 1);
    panel.AddProfile();
    panel.SelectProfile(1, false);
    // Widening by 60 pixels leaves room around the combo in the saved images.
    panel.resize(panel.sizeHint().width() + 60, panel.sizeHint().height());
    panel.show();
    // Grabbing before the window is exposed could capture an unpainted widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    const QDir dir(outFolder);
    EXPECT_TRUE(GrabProfilePanel(panel, false).save(dir.filePath(QStringLiteral("profile_panel.png"))));
    EXPECT_TRUE(GrabProfilePanel(panel, true).save(dir.filePath(QStringLiteral("profile_panel_open.png"))));
    panel.ShowProfileMenu(false);
    EXPECT_TRUE(
        GrabProfilePanel(panel, false).save(dir.filePath(QStringLiteral("profile_panel_folded.png"))));
}

} // namespace
} // namespace holta::editors
