/*
 * Registers every readable .ttf, .otf and .ttc file in a folder, in name order, as an application
 * font and counts how many Qt accepted.
 */
#include "app/FontLoader.h"

#include <QDir>
#include <QFontDatabase>

namespace holta::app {

int LoadApplicationFonts(const QString& folder) {
    const QDir dir(folder);
    int added = 0;
    const auto files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                                     QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        // A negative id means Qt rejected the file; that file is just not counted.
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0) {
            ++added;
        }
    }
    return added;
}

} // namespace holta::app
