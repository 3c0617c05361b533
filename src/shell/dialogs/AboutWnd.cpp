#include "shell/dialogs/AboutWnd.h"

#include "devicelink/discovery/DeviceTables.h"
#include "shell/dialogs/DarkTheme.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace holta::shell {

namespace {

QPointer<CAboutWnd>& OpenWindow() {
    static QPointer<CAboutWnd> open;
    return open;
}

// The product mark: a rounded hexagon in the accent colour with a stylised H.
QPixmap ProductMark(int side) {
    const qreal ratio = 2.0;
    QPixmap pixmap(static_cast<int>(side * ratio), static_cast<int>(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    QPainterPath hexagon;
    hexagon.moveTo(s * 0.5, s * 0.04);
    hexagon.lineTo(s * 0.92, s * 0.27);
    hexagon.lineTo(s * 0.92, s * 0.73);
    hexagon.lineTo(s * 0.5, s * 0.96);
    hexagon.lineTo(s * 0.08, s * 0.73);
    hexagon.lineTo(s * 0.08, s * 0.27);
    hexagon.closeSubpath();
    QLinearGradient fill(0, 0, s, s);
    fill.setColorAt(0, QColor(0x33, 0xc1, 0xff));
    fill.setColorAt(1, QColor(0x00, 0x78, 0xc8));
    p.setPen(QPen(QColor::fromRgb(kAccentColour).lighter(130), s * 0.02));
    p.setBrush(fill);
    p.drawPath(hexagon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0b, 0x0d, 0x10));
    const qreal bar = s * 0.11;
    p.drawRoundedRect(QRectF(s * 0.31, s * 0.28, bar, s * 0.44), bar / 3, bar / 3);
    p.drawRoundedRect(QRectF(s * 0.58, s * 0.28, bar, s * 0.44), bar / 3, bar / 3);
    p.drawRoundedRect(QRectF(s * 0.31, s * 0.45, s * 0.38, bar), bar / 3, bar / 3);
    return pixmap;
}

} // namespace

QString CAboutWnd::ApplicationVersion() {
    const auto table = link::ProductInfoTable();
    return table.empty() ? QString() : QString::fromLatin1(table.back().version.data(),
                                                           static_cast<qsizetype>(table.back().version.size()));
}

CAboutWnd::CAboutWnd(QWidget* parent) : CDialogBase(parent, QStringLiteral("AboutWnd.ui"), QSize(800, 572)) {
    setObjectName(QStringLiteral("AboutWnd"));
    if (auto* homepage = findChild<QPushButton*>(QStringLiteral("homepage_btn"))) {
        homepage->hide(); // the program has no home page to open
    }
    if (auto* hidden = findChild<QLabel*>(QStringLiteral("text_test"))) {
        hidden->hide();
    }
    Retranslate();
}

void CAboutWnd::Retranslate() {
    CDialogBase::Retranslate();
    if (auto* mark = findChild<QLabel*>(QStringLiteral("about_logo"))) {
        mark->setPixmap(ProductMark(static_cast<int>(96 * Scale())));
    }
    const auto* revision = findChild<QLabel*>(QStringLiteral("text_test"));
    if (auto* version = findChild<QLabel*>(QStringLiteral("software_ver_label")); version != nullptr && revision != nullptr) {
        version->setText(QStringLiteral("%1 %2").arg(revision->text(), ApplicationVersion()));
    }
}

void CAboutWnd::ShowAbout(QWidget* parent, int dpi) {
    if (!OpenWindow().isNull()) {
        return; // one about window at a time
    }
    auto window = std::make_unique<CAboutWnd>(parent);
    QPointer<CAboutWnd> alive(window.get());
    OpenWindow() = alive;
    window->SetDpiValue(dpi);
    (void)window->Exec();
    if (alive.isNull()) {
        (void)window.release(); // the parent took the window with it while it ran
        return;
    }
    OpenWindow() = nullptr;
}

} // namespace holta::shell
