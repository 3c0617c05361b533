#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace holta::controls {

// An image string of the layouts: either a bare file name, or
// "file='name' source='l,t,r,b' fade='n'" ("res='name'" is read like "file").
struct ImageString {
    QString file;
    std::optional<QRect> source; // picture pixels to show; right and bottom exclusive
    int fade = 255;              // 0 transparent … 255 opaque

    bool IsEmpty() const { return file.isEmpty(); }
};

ImageString ParseImageString(const QString& text);
// "file='name' source='l,t,r,b'"
QString FormatImageString(const QString& file, const QRect& source);

// Image files are named relative to the skin folder. The shell installs the
// resolver of its layout loader; until then the folder beside the program is used.
void SetSkinFolderResolver(std::function<QString()> resolver);
QString SkinFolder();
// Absolute paths and Qt resources (":/…") are kept; other names are taken
// relative to the skin folder.
QString ResolveImagePath(const QString& file);

// The picture at its natural size; null when the file is missing or unreadable.
QPixmap LoadSkinPixmap(const QString& file);

// Draws an image string into dest (the source part stretched over it, at its
// fade times opacity). False when there is nothing to draw: the caller then
// paints its own fallback.
bool DrawImageString(QPainter& painter, const QRectF& dest, const QString& text, qreal opacity = 1.0);
bool DrawImage(QPainter& painter, const QRectF& dest, const ImageString& image, qreal opacity = 1.0);

} // namespace holta::controls
