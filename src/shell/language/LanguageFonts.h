#pragma once

#include <QFont>
#include <QString>

#include <span>

class QWidget;

namespace holta::shell {

// The face that suits a language's script, by the language's name
// ("zh_CN", "th", "de", ...).
[[nodiscard]] QString FontFaceForLanguage(const QString& languageName);

// One entry of the font table that a language installs: layouts pick an
// entry by id (dynamic property "fontId"); widgets without one use the
// default entry.
struct FontTableEntry {
    int id;
    int pixelSize;
    bool bold;
    bool underline;
};

inline constexpr int kDefaultFontId = -1;
inline constexpr const char* kFontIdProperty = "fontId";

[[nodiscard]] std::span<const FontTableEntry> FontTable();

// Font `id` of the table in `face`, its size scaled by `scale` (window DPI /
// 96). An unknown id gives the default entry.
[[nodiscard]] QFont TableFont(const QString& face, int id, double scale = 1.0);

// Sets the default font on `root` and the table font on every widget under it
// that names a font id.
void ApplyFonts(QWidget* root, const QString& face, double scale = 1.0);

} // namespace holta::shell
