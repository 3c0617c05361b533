/*
 * Loads a language file into a key-to-text table and answers lookups. FromFile returns nothing for
 * a file it cannot open or for JSON that is not an object; otherwise it keeps every string member
 * and warns about the rest. Text falls back to the key itself.
 */
#include "shell/language/LanguageTexts.h"

#include "shell/language/LanguageLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <utility>

namespace holta::shell {

LanguageTexts::LanguageTexts(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}

std::optional<LanguageTexts> LanguageTexts::FromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLanguage).noquote() << "cannot open language file" << path << ":" << file.errorString();
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcLanguage).noquote() << "language file" << path << "is not a JSON object:" << error.errorString();
        return std::nullopt;
    }
    QHash<QString, QString> texts;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Numbers, booleans, arrays and nested objects are all skipped.
        if (it.value().isString()) {
            texts.insert(it.key(), it.value().toString());
        } else {
            qCWarning(lcLanguage).noquote() << "language file" << path << ": value of" << it.key() << "is not text";
        }
    }
    return LanguageTexts(std::move(texts));
}

QString LanguageTexts::Text(const QString& key) const {
    const auto found = m_texts.constFind(key);
    if (found != m_texts.constEnd()) {
        return *found;
    }
    // Each missing key is warned about only once per table. The set is mutable because Text is
    // const, and a table built by the constructors starts with an empty set.
    if (!m_reported.contains(key)) {
        m_reported.insert(key);
        qCWarning(lcLanguage).noquote() << "no text for language key" << key;
    }
    return key;
}

} // namespace holta::shell
