/*
 * Holds the interface language state: the language list read from the default data folder, the
 * applied index, and that language's texts and font face. Apply picks a list entry, switches the
 * application font when needed, and loads the entry's JSON texts through a path kept inside the
 * data tree. It then stores the choice and emits LanguageApplied. EnsureApplied and ApplyTo run
 * Apply with the stored index on first use, before pushing texts and fonts onto a widget tree.
 */
#include "shell/language/LanguageService.h"

#include "shell/language/LanguageFonts.h"
#include "shell/language/LanguageLog.h"
#include "shell/language/TextApplier.h"

#include <QApplication>
#include <QCoreApplication>

#include <utility>

namespace holta::shell {

namespace fs = std::filesystem;

LanguageService::LanguageService(store::DataFolders folders, QObject* parent)
    : QObject(parent), m_folders(std::move(folders)),
      m_languages(store::ReadLanguageList(m_folders.DefaultDataFile(store::kLanguageListFileName))),
      m_fontFace(FontFaceForLanguage(QString())) {}

LanguageService& LanguageService::Instance() {
    static LanguageService service(
        store::DataFolders::FromEnvironment(QCoreApplication::applicationDirPath().toStdString()));
    return service;
}

void LanguageService::Configure(store::DataFolders folders) {
    m_folders = std::move(folders);
    m_languages = store::ReadLanguageList(m_folders.DefaultDataFile(store::kLanguageListFileName));
    // Resetting the index to -1 makes the next EnsureApplied or ApplyTo load the stored language
    // again, this time from the new folders.
    m_currentIndex = -1;
    m_texts = LanguageTexts();
    m_fontFace = FontFaceForLanguage(QString());
}

int LanguageService::StoredIndex() const {
    const store::CLanguageSetting setting(m_folders.UserConfigFolder());
    return store::LanguageIndexOf(m_languages, setting.ReadLanguageId());
}

bool LanguageService::StoreLanguageId(std::int32_t id) const {
    const store::CLanguageSetting setting(m_folders.UserConfigFolder());
    return setting.StoreLanguageId(id);
}

fs::path LanguageService::LanguageFilePath(const std::string& file) const {
    // After normalisation, "lang/de.json" stays inside and resolves next to the default data
    // folder. "../x", "a/../../x" (which normalises to "../x") and absolute paths all give an
    // empty path.
    const fs::path relative = fs::path(file).lexically_normal();
    if (file.empty() || relative.is_absolute() || relative.has_root_name() ||
        (!relative.empty() && *relative.begin() == "..")) {
        return {};
    }
    return m_folders.DefaultDataFolder().parent_path() / relative;
}

bool LanguageService::Apply(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_languages.size()) {
        // The warning is skipped for an empty list, because that case gets its own warning below.
        if (!m_languages.empty()) {
            qCWarning(lcLanguage) << "no language at index" << index << "- using index 0";
        }
        index = 0;
    }
    const store::LanguageEntry* entry =
        m_languages.empty() ? nullptr : &m_languages[static_cast<std::size_t>(index)];
    if (entry == nullptr) {
        qCWarning(lcLanguage) << "the language list is empty; texts show their keys";
    }

    const QString face = FontFaceForLanguage(entry != nullptr ? QString::fromStdString(entry->name) : QString());
    // The first Apply always sets the application font, even when the face is unchanged. The font
    // is only set when a QApplication exists, not a bare QCoreApplication.
    if (face != m_fontFace || m_currentIndex < 0) {
        m_fontFace = face;
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            QApplication::setFont(TableFont(m_fontFace, kDefaultFontId));
        }
    }
    // The index is recorded before loading, so a failed load still counts as applied and
    // EnsureApplied will not retry it.
    m_currentIndex = index;

    bool loaded = false;
    if (entry != nullptr) {
        const fs::path path = LanguageFilePath(entry->file);
        std::optional<LanguageTexts> texts;
        if (path.empty()) {
            qCWarning(lcLanguage).noquote() << "language file name" << QString::fromStdString(entry->file)
                                            << "leaves the data folder";
        } else {
            texts = LanguageTexts::FromFile(QString::fromStdString(path.string()));
        }
        loaded = texts.has_value();
        m_texts = texts ? std::move(*texts) : LanguageTexts();
        // The choice is stored even when its file failed to load.
        if (!StoreLanguageId(entry->id)) {
            qCWarning(lcLanguage) << "cannot store the language choice" << entry->id;
        }
    } else {
        m_texts = LanguageTexts();
    }
    emit LanguageApplied(index);
    return loaded;
}

void LanguageService::EnsureApplied() {
    if (m_currentIndex < 0 && !Apply(StoredIndex())) {
        qCWarning(lcLanguage) << "the stored language could not be loaded; texts show their keys";
    }
}

void LanguageService::ApplyTo(QWidget* root, double scale) {
    EnsureApplied();
    ApplyTexts(root, m_texts);
    ApplyFonts(root, m_fontFace, scale);
}

} // namespace holta::shell
