#pragma once

#include "shell/language/LanguageTexts.h"
#include "store/DataFolders.h"
#include "store/LanguageFiles.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <vector>

class QWidget;

namespace holta::shell {

// The interface language of the whole program: the shipped language list,
// the stored choice, the texts and the font face of the language applied
// last. Used from the UI thread only.
class LanguageService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageService)

public:
    explicit LanguageService(store::DataFolders folders, QObject* parent = nullptr);

    // The program's instance; its folders come from the program's location
    // until Configure is called.
    static LanguageService& Instance();
    // Points the service at other folders (tests, installed layout) and
    // forgets the language applied so far.
    void Configure(store::DataFolders folders);

    [[nodiscard]] const std::vector<store::LanguageEntry>& Languages() const { return m_languages; }
    // The index of the stored language ID in the list; 0 when nothing is
    // stored or the stored ID is not in the list.
    [[nodiscard]] int StoredIndex() const;
    // Stores a language ID; false when the setting could not be written.
    [[nodiscard]] bool StoreLanguageId(std::int32_t id) const;

    // Loads entry `index` (an index without an entry falls back to 0),
    // switches the font face when the script needs another one, stores the
    // entry's ID and tells every listener. False when the language file could
    // not be loaded: keys are then shown in place of texts.
    [[nodiscard]] bool Apply(int index);
    // Applies the stored language unless one has been applied already.
    void EnsureApplied();

    [[nodiscard]] int CurrentIndex() const { return m_currentIndex; } // -1 before the first Apply
    [[nodiscard]] const LanguageTexts& Texts() const { return m_texts; }
    [[nodiscard]] QString Text(const QString& key) const { return m_texts.Text(key); }
    [[nodiscard]] const QString& FontFace() const { return m_fontFace; }

    // Texts and fonts of the current language on `root` and everything
    // under it, fonts scaled by `scale` (window DPI / 96).
    void ApplyTo(QWidget* root, double scale = 1.0);

    // Where a language list entry's file lives: relative to the folder that
    // holds the default data folder. Empty when the name would leave it.
    [[nodiscard]] std::filesystem::path LanguageFilePath(const std::string& file) const;

signals:
    void LanguageApplied(int index);

private:
    store::DataFolders m_folders;
    std::vector<store::LanguageEntry> m_languages;
    int m_currentIndex = -1;
    LanguageTexts m_texts;
    QString m_fontFace;
};

} // namespace holta::shell
