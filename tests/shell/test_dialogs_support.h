/*
 * Supplies the fixture for the dialog tests. Layouts and default data come from the source tree,
 * while user data and settings go to a fresh temporary folder for each test.
 */
#pragma once

#include "shell/dialogs/ColorSelectWnd.h"
#include "shell/dialogs/DialogBase.h"
#include "shell/language/LanguageService.h"
#include "shell/ui/UiLoader.h"
#include "store/DataFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace holta::shell::testing {

inline QString SourceData(const QString& relative = {}) {
    return QDir(QStringLiteral(HOLTA_SOURCE_DATA_DIR)).filePath(relative);
}

// Shipped data and layouts from the source tree; user data and settings in a
// fresh temporary folder per test. English unless a test switches.
class ShellFixture : public ::testing::Test {
protected:
    // Points the layout loader, the language service and the palette dialog at this test's
    // folders, then applies language 0.
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        UiLoader::SetSkinFolder(SourceData(QStringLiteral("skin")));
        LanguageService::Instance().Configure(Folders());
        CColorSelectWnd::UseDataFolders(Folders());
        ASSERT_TRUE(LanguageService::Instance().Apply(0));
    }
    // Clearing the hook stops a test's lambda, which captures that test's locals, from running for
    // a later test's dialogs.
    void TearDown() override { CDialogBase::SetShownHook({}); }

    // Defaults come from DefaultData in the source tree; user data goes under data/ and config
    // under config/ of the temporary folder.
    [[nodiscard]] store::DataFolders Folders() const {
        const std::filesystem::path root = m_temp.path().toStdString();
        return store::DataFolders(SourceData(QStringLiteral("DefaultData")).toStdString(), root / "data",
                                  root / "config");
    }
    [[nodiscard]] QString UserDataFile(const QString& name) const {
        return QDir(m_temp.path()).filePath(QStringLiteral("data/") + name);
    }

private:
    // Deleted with the fixture, so no user data carries over into the next test.
    QTemporaryDir m_temp;
};

} // namespace holta::shell::testing
