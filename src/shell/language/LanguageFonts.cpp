/*
 * Chooses a font face from a language name, turns entries of a fixed font table into scaled
 * QFonts, and spreads those fonts over a widget tree. TableFont looks an id up in the table and
 * falls back to the first entry, which has the default id. ApplyFonts gives the root that default
 * font and gives the table font to each descendant that carries a fontId property; the rest
 * inherit the root's font.
 */
#include "shell/language/LanguageFonts.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace holta::shell {

namespace {

constexpr std::array<FontTableEntry, 14> kFontTable{{
    {kDefaultFontId, 14, false, false},
    {0, 15, false, false},
    {1, 14, false, true},
    {2, 18, false, false},
    {3, 30, false, false},
    {4, 16, false, false},
    {5, 20, false, false},
    {6, 22, false, false},
    {7, 14, false, false},
    {8, 12, false, false},
    {9, 11, false, false},
    {10, 10, false, false},
    {11, 28, false, false},
    {50, 18, true, false},
}};

struct ScriptFace {
    const char* languagePrefix;
    const char* face;
};

// Matched on the language name's prefix, first match wins; "zh" alone and
// "zh_CN" are Simplified Chinese.
constexpr std::array<ScriptFace, 7> kScriptFaces{{
    {"zh_TW", "Noto Sans CJK TC"},
    {"zh_HK", "Noto Sans CJK TC"},
    {"zh", "Noto Sans CJK SC"},
    {"ja", "Noto Sans CJK JP"},
    {"ko", "Noto Sans CJK KR"},
    {"th", "Noto Sans Thai"},
    {"", "Noto Sans"},
}};

} // namespace

QString FontFaceForLanguage(const QString& languageName) {
    // Order matters: the zh_TW and zh_HK entries must come before "zh", which would otherwise
    // match them too. Matching ignores case, and the last entry and the final return give the same
    // face.
    for (const ScriptFace& entry : kScriptFaces) {
        if (languageName.startsWith(QLatin1String(entry.languagePrefix), Qt::CaseInsensitive)) {
            return QString::fromLatin1(entry.face);
        }
    }
    return QStringLiteral("Noto Sans");
}

std::span<const FontTableEntry> FontTable() { return kFontTable; }

QFont TableFont(const QString& face, int id, double scale) {
    const FontTableEntry* chosen = &kFontTable.front();
    for (const FontTableEntry& entry : kFontTable) {
        if (entry.id == id) {
            chosen = &entry;
            break;
        }
    }
    QFont font(face);
    // Example: id 3 at scale 1.5 gives 30 × 1.5 = 45 px, while an unknown id at scale 1 gives the
    // default 14 px; a tiny result still rounds to at least 1 px.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(chosen->pixelSize * scale))));
    font.setBold(chosen->bold);
    font.setUnderline(chosen->underline);
    return font;
}

void ApplyFonts(QWidget* root, const QString& face, double scale) {
    if (root == nullptr) {
        return;
    }
    root->setFont(TableFont(face, kDefaultFontId, scale));
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QVariant id = child->property(kFontIdProperty);
        if (id.isValid()) {
            child->setFont(TableFont(face, id.toInt(), scale));
        }
    }
}

} // namespace holta::shell
