/*
 * Parses the image strings of layouts, resolves their files against a skin folder, then loads,
 * caches and draws the pictures. A draw goes from DrawImageString to ParseImageString and
 * DrawImage, then LoadSkinPixmap, ResolveImagePath and SkinFolder, which asks the installed
 * resolver or falls back to a default. The state shared between these calls is a resolver and a
 * set of missing paths, both function-local statics, together with QPixmapCache keyed by resolved
 * path. Installing a resolver empties the missing set but leaves cached pixmaps in place.
 */
#include "controls/SkinImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <utility>

namespace holta::controls {

namespace {

// A function-local static is created on first use and stays empty until SetSkinFolderResolver
// fills it.
std::function<QString()>& Resolver() {
    static std::function<QString()> resolver;
    return resolver;
}

// The first candidate that exists beside the executable wins; when none exists, the data/skin path
// is still returned, so every load then fails and is recorded as missing.
QString DefaultSkinFolder() {
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {QStringLiteral("data/skin"), QStringLiteral("skin"), QStringLiteral("../share/holta-wvn52/skin")}) {
        if (program.exists(candidate)) {
            return program.filePath(candidate);
        }
    }
    return program.filePath(QStringLiteral("data/skin"));
}

// Paths that failed to load, so that a missing picture costs one look-up, not
// one per paint.
QHash<QString, bool>& MissingFiles() {
    static QHash<QString, bool> missing;
    return missing;
}

// The text is "l,t,r,b" with the right and bottom edges exclusive, so "10,20,30,60" gives
// QRect(10, 20, 20, 40); a wrong count, a non-integer or a zero or negative width or height gives
// nullopt.
std::optional<QRect> ParseSource(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int edges[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        edges[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    if (edges[2] <= edges[0] || edges[3] <= edges[1]) {
        return std::nullopt;
    }
    return QRect(edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1]);
}

} // namespace

ImageString ParseImageString(const QString& text) {
    ImageString image;
    const QString trimmed = text.trimmed();
    // Text without '=' is taken whole as a bare file name.
    if (!trimmed.contains(QLatin1Char('='))) {
        image.file = trimmed;
        return image;
    }
    // Pairs have the form key='value', with no quote allowed inside the value. Unknown keys are
    // ignored, and a repeated key overwrites the earlier one, so a later malformed source resets
    // source to nullopt.
    static const QRegularExpression pair(QStringLiteral(R"((\w+)\s*=\s*'([^']*)')"));
    for (auto it = pair.globalMatch(trimmed); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = m.captured(1).toLower();
        const QString value = m.captured(2);
        if (key == QLatin1String("file") || key == QLatin1String("res")) {
            image.file = value;
        } else if (key == QLatin1String("source")) {
            image.source = ParseSource(value);
        } else if (key == QLatin1String("fade")) {
            bool ok = false;
            const int fade = value.toInt(&ok);
            if (ok) {
                // A fade that does not parse keeps the default of 255.
                image.fade = std::clamp(fade, 0, 255);
            }
        }
    }
    return image;
}

QString FormatImageString(const QString& file, const QRect& source) {
    // This is the inverse of ParseSource: QRect(10, 20, 20, 40) becomes source='10,20,30,60'.
    return QStringLiteral("file='%1' source='%2,%3,%4,%5'")
        .arg(file)
        .arg(source.left())
        .arg(source.top())
        .arg(source.left() + source.width())
        .arg(source.top() + source.height());
}

void SetSkinFolderResolver(std::function<QString()> resolver) {
    Resolver() = std::move(resolver);
    // The new folder may hold files that failed before, so the missing record is dropped.
    MissingFiles().clear();
}

QString SkinFolder() {
    return Resolver() ? Resolver()() : DefaultSkinFolder();
}

QString ResolveImagePath(const QString& file) {
    // Empty names, Qt resources and absolute paths are returned unchanged; other names get
    // backslashes turned into slashes and are joined to the skin folder.
    if (file.isEmpty() || file.startsWith(QLatin1Char(':')) || QDir::isAbsolutePath(file)) {
        return file;
    }
    QString relative = file;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(SkinFolder()).filePath(relative);
}

QPixmap LoadSkinPixmap(const QString& file) {
    const QString path = ResolveImagePath(file);
    // A path that failed once returns null at once, with no disk access.
    if (path.isEmpty() || MissingFiles().contains(path)) {
        return {};
    }
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) {
        return pixmap;
    }
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (renderer.isValid()) {
            // An SVG is rendered once, at its default size or at 64x64 when it has none, onto a
            // transparent image.
            const QSize size = renderer.defaultSize().isEmpty() ? QSize(64, 64) : renderer.defaultSize();
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            pixmap = QPixmap::fromImage(image);
        }
    } else {
        pixmap.load(path);
    }
    if (pixmap.isNull()) {
        MissingFiles().insert(path, true);
        return {};
    }
    // QPixmapCache may evict the entry later; the next call then reads the file again.
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

bool DrawImage(QPainter& painter, const QRectF& dest, const ImageString& image, qreal opacity) {
    if (image.IsEmpty() || dest.isEmpty()) {
        return false;
    }
    const QPixmap pixmap = LoadSkinPixmap(image.file);
    if (pixmap.isNull()) {
        return false;
    }
    const QRectF bounds(QPointF(0, 0), QSizeF(pixmap.size()));
    QRectF source = image.source ? QRectF(*image.source) : bounds;
    // A source reaching past the picture shows only the part that exists, at
    // the same scale, instead of smearing the edge pixels.
    const qreal sx = dest.width() / source.width();
    const qreal sy = dest.height() / source.height();
    const QRectF clipped = source.intersected(bounds);
    if (clipped.isEmpty()) {
        return false;
    }
    const QRectF target(dest.left() + (clipped.left() - source.left()) * sx,
                        dest.top() + (clipped.top() - source.top()) * sy, clipped.width() * sx,
                        clipped.height() * sy);
    painter.save();
    // The final opacity multiplies the painter's current opacity, the caller's opacity and
    // fade/255, so a fade of 128 at opacity 1 gives about 0.5.
    painter.setOpacity(painter.opacity() * opacity * image.fade / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap, clipped);
    painter.restore();
    return true;
}

bool DrawImageString(QPainter& painter, const QRectF& dest, const QString& text, qreal opacity) {
    return DrawImage(painter, dest, ParseImageString(text), opacity);
}

} // namespace holta::controls
