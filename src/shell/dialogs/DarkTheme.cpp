/*
 * Builds the dark theme's style sheet: reads theme/dark.qss from the skin folder and rescales each
 * pixel length in it. ScalePixelSizes copies the text between "px" values unchanged and rewrites
 * every value as a rounded integer.
 */
#include "shell/dialogs/DarkTheme.h"

#include "shell/ui/UiLoader.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace holta::shell {

namespace {
Q_LOGGING_CATEGORY(lcTheme, "holta.theme")
}

QString ScalePixelSizes(const QString& styleSheet, double scale) {
    // At scale 1 the text is returned as it is, so the values are not rounded.
    if (scale == 1.0) {
        return styleSheet;
    }
    // Compiled once. At scale 1.5, "12px" becomes "18px", "0.4px" becomes "1px" because it is not
    // 0, and "0px" stays "0px"; a leading minus sign is not matched and stays in front.
    static const QRegularExpression pixels(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    QString scaled;
    scaled.reserve(styleSheet.size());
    qsizetype last = 0;
    auto it = pixels.globalMatch(styleSheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        scaled += QStringView(styleSheet).mid(last, match.capturedStart() - last);
        const double value = match.captured(1).toDouble();
        const long rounded = std::lround(value * scale);
        scaled += QString::number(value > 0 ? std::max(1L, rounded) : 0L) + QStringLiteral("px");
        last = match.capturedEnd();
    }
    scaled += QStringView(styleSheet).mid(last);
    return scaled;
}

QString ThemeStyleSheet(double scale) {
    QFile file(QDir(UiLoader::SkinFolder()).filePath(QStringLiteral("theme/dark.qss")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcTheme).noquote() << "cannot read the style sheet" << file.fileName() << ":" << file.errorString();
        // A missing or unreadable file leaves the dialogs unstyled rather than failing.
        return {};
    }
    return ScalePixelSizes(QString::fromUtf8(file.readAll()), scale);
}

} // namespace holta::shell
