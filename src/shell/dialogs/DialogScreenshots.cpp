/*
 * Writes PNG snapshots of three dialogs into a folder, and creates the folder when needed. Each
 * dialog is built without a parent, given fixed sample content and passed to Grab. Grab shows the
 * dialog, lets pending events run so that layout and painting happen, saves the grabbed image and
 * hides the dialog again. A failed save is only logged.
 */
#include "shell/dialogs/DialogScreenshots.h"

#include "shell/dialogs/AboutWnd.h"
#include "shell/dialogs/ColorSelectWnd.h"
#include "shell/dialogs/MsgWnd.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QPixmap>

namespace holta::shell {

namespace {

Q_LOGGING_CATEGORY(lcScreenshots, "holta.screenshots")

void Grab(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(path)) {
        qCWarning(lcScreenshots).noquote() << "cannot write" << path;
    }
    window.hide();
}

} // namespace

void RenderDialogScreenshots(const QString& dir) {
    const QDir folder(dir);
    // Creation is tried only when the folder does not exist yet; if it fails, nothing is rendered.
    if (!folder.exists() && !QDir().mkpath(dir)) {
        qCWarning(lcScreenshots).noquote() << "cannot create" << dir;
        return;
    }

    CMsgWnd box(nullptr);
    box.Setup(QStringLiteral("msg_title_default"), QStringLiteral("message_text_22"), 96, CMsgWnd::kDefaultTextFlag,
              CMsgWnd::kConfirmAndCancel);
    Grab(box, folder.filePath(QStringLiteral("message_box.png")));

    CColorSelectWnd palette(nullptr, CColorSelectWnd::DataFolders());
    palette.SetColour(qRgb(0x00, 0xb2, 0xff));
    Grab(palette, folder.filePath(QStringLiteral("palette_dialog.png")));

    CAboutWnd about(nullptr);
    Grab(about, folder.filePath(QStringLiteral("about_window.png")));
}

} // namespace holta::shell
