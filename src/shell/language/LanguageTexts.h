#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace holta::shell {

// One language file: a flat table from text key to the text shown. A key the
// table lacks reads as the key itself, so a missing text is visible but never
// blank; each missing key is logged once.
class LanguageTexts {
public:
    LanguageTexts() = default;
    explicit LanguageTexts(QHash<QString, QString> texts);

    // A UTF-8 JSON object of key -> text. Nothing when the file is missing,
    // unreadable or not such an object; members that are not text are skipped.
    [[nodiscard]] static std::optional<LanguageTexts> FromFile(const QString& path);

    [[nodiscard]] QString Text(const QString& key) const;
    [[nodiscard]] bool Contains(const QString& key) const { return m_texts.contains(key); }
    [[nodiscard]] QStringList Keys() const { return m_texts.keys(); }
    [[nodiscard]] bool IsEmpty() const { return m_texts.isEmpty(); }

private:
    QHash<QString, QString> m_texts;
    mutable QSet<QString> m_reported; // missing keys already logged
};

} // namespace holta::shell
