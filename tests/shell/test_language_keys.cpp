#include "test_dialogs_support.h"

#include "shell/language/LanguageTexts.h"
#include "shell/language/TextApplier.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <map>

namespace holta::shell::testing {
namespace {

// One use of a key, with the layout file name kept so a failure can say where the key came from.
struct UsedKey {
    QString layout;
    QString key;
};

// Every text key a layout gives a widget: the string value of a text, title,
// toolTip, windowTitle or placeholderText property that looks like a key.
std::vector<UsedKey> KeysOfLayouts(const QString& skinFolder) {
    // Only string values inside these properties are collected. Other properties, such as object
    // names, are ignored even when they look like keys.
    static const QSet<QString> textProperties{QStringLiteral("text"), QStringLiteral("title"), QStringLiteral("toolTip"),
                                              QStringLiteral("windowTitle"), QStringLiteral("placeholderText")};
    std::vector<UsedKey> keys;
    QDirIterator it(skinFolder, {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QXmlStreamReader xml(&file);
        // Holds the name of the property element being read and is cleared at its end tag, so a
        // string element outside one of the listed properties is not collected.
        QString property;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("property")) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("property")) {
                property.clear();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("string") && textProperties.contains(property)) {
                // readElementText reads up to and including the end tag of the string element.
                const QString value = xml.readElementText();
                // Values that are not key-shaped are literal texts and need no entry in the
                // language files.
                if (LooksLikeTextKey(value)) {
                    keys.push_back({QFileInfo(path).fileName(), value});
                }
            }
        }
        // Parse errors are reported per file once the reader stops, together with the layout's
        // path.
        EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    }
    return keys;
}

// A std::map keeps the files sorted by name, so begin() always gives the same file as the
// reference for the key comparison.
std::map<QString, QSet<QString>> ShippedLanguageFiles() {
    std::map<QString, QSet<QString>> files;
    QDirIterator it(SourceData(QStringLiteral("lang")), {QStringLiteral("*.json")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const auto texts = LanguageTexts::FromFile(path);
        // A file that fails to load is reported and left out of the map instead of adding an empty
        // key set.
        EXPECT_TRUE(texts.has_value()) << path.toStdString();
        if (texts) {
            const QStringList keys = texts->Keys();
            files[QFileInfo(path).fileName()] = QSet<QString>(keys.begin(), keys.end());
        }
    }
    return files;
}

// At least two language files are required, so the check compares more than one translation.
TEST(LanguageKeysTest, EveryLayoutKeyExistsInEveryLanguageFile) {
    const auto files = ShippedLanguageFiles();
    ASSERT_GE(files.size(), 2u);
    const auto used = KeysOfLayouts(SourceData(QStringLiteral("skin")));
    ASSERT_FALSE(used.empty());
    for (const auto& [file, keys] : files) {
        for (const UsedKey& use : used) {
            EXPECT_TRUE(keys.contains(use.key))
                << use.layout.toStdString() << " uses \"" << use.key.toStdString() << "\", missing in "
                << file.toStdString();
        }
    }
}

// The alphabetically first file serves as the reference. The set difference in both directions
// reports keys that are missing and keys that are extra, and comparing the reference file with
// itself reports nothing.
TEST(LanguageKeysTest, AllLanguageFilesHaveTheSameKeys) {
    const auto files = ShippedLanguageFiles();
    ASSERT_FALSE(files.empty());
    const auto& [firstName, firstKeys] = *files.begin();
    for (const auto& [file, keys] : files) {
        for (const QString& key : firstKeys - keys) {
            ADD_FAILURE() << file.toStdString() << " lacks \"" << key.toStdString() << "\" of " << firstName.toStdString();
        }
        for (const QString& key : keys - firstKeys) {
            ADD_FAILURE() << file.toStdString() << " has \"" << key.toStdString() << "\", which "
                          << firstName.toStdString() << " lacks";
        }
    }
}

TEST(LanguageKeysTest, EveryListedLanguageHasItsFile) {
    const auto languages = store::ReadLanguageList(
        (SourceData(QStringLiteral("DefaultData")) + QStringLiteral("/Language.config")).toStdString());
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front().name, "en"); // the default on a fresh machine
    for (const auto& language : languages) {
        EXPECT_TRUE(LanguageTexts::FromFile(SourceData(QString::fromStdString(language.file))).has_value())
            << language.file;
    }
}

} // namespace
} // namespace holta::shell::testing
