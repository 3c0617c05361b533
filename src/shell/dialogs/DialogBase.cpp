/*
 * Base for the frameless modal dialogs: it loads a layout file as the dialog's only child, wires
 * the title bar's close and minimise buttons, and keeps its buttons from reacting to Return or
 * taking focus. Restyle ties everything to Scale(): fixed size, layout geometry, style sheet,
 * title icons and texts. It runs on construction and again whenever SetDpi changes the value.
 * RunModal shows the window centred and starts the modal loop, and the event filter on "title_bar"
 * moves the window while it is dragged.
 */
#include "shell/dialogs/DialogBase.h"

#include "shell/dialogs/DarkTheme.h"
#include "shell/dialogs/DialogControls.h"
#include "shell/dialogs/LayoutScaling.h"
#include "shell/dialogs/WindowDpi.h"
#include "shell/language/LanguageService.h"
#include "shell/ui/UiLoader.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace holta::shell {

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "holta.dialogs")

CDialogBase::ShownHook& Hook() {
    // Function-local static, empty until SetShownHook is called.
    static CDialogBase::ShownHook hook;
    return hook;
}

enum class TitleGlyph { Close, Minimise };

// Title bar glyphs drawn at the window's scale, so they stay crisp at any DPI.
QIcon TitleIcon(TitleGlyph glyph, double scale) {
    // For example, scale 1.5 gives an 18-pixel glyph, and the smallest is 8; the pixmap is drawn
    // at twice that size with a device pixel ratio of 2.
    const int side = std::max(8, static_cast<int>(12 * scale));
    const qreal ratio = 2.0;
    QPixmap pixmap(static_cast<int>(side * ratio), static_cast<int>(side * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe8, 0xea, 0xed), 1.6 * scale, Qt::SolidLine, Qt::RoundCap));
    const qreal m = 1.0 * scale;
    if (glyph == TitleGlyph::Close) {
        // The two diagonals of the cross, each inset by one scaled pixel from the corners.
        p.drawLine(QPointF(m, m), QPointF(side - m, side - m));
        p.drawLine(QPointF(side - m, m), QPointF(m, side - m));
    } else {
        // The minimise glyph is a single horizontal line through the middle.
        p.drawLine(QPointF(m, side / 2.0), QPointF(side - m, side / 2.0));
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

void CDialogBase::SetShownHook(ShownHook hook) { Hook() = std::move(hook); }

CDialogBase::CDialogBase(QWidget* parent, const QString& layoutFile, QSize baseSize)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_baseSize(baseSize) {
    setModal(true);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    UiLoader loader(DialogControls());
    QString error;
    m_layout = loader.LoadLayout(layoutFile, this, &error);
    if (m_layout == nullptr) {
        // The dialog stays empty and RunModal returns 0 at once.
        qCCritical(lcDialogs).noquote() << "dialog layout not loaded:" << error;
    } else {
        frame->addWidget(m_layout);
        if (QWidget* title = m_layout->findChild<QWidget*>(QStringLiteral("title_bar"))) {
            // Presses on the title bar come through eventFilter, which moves the window.
            title->installEventFilter(this);
        }
        if (auto* close = m_layout->findChild<QPushButton*>(QStringLiteral("closebtn"))) {
            connect(close, &QPushButton::clicked, this, [this] { done(0); });
        }
        if (auto* minimise = m_layout->findChild<QPushButton*>(QStringLiteral("minbtn"))) {
            connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
        }
        // Buttons of a frameless dialog must not react to Return by default.
        const auto buttons = m_layout->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            button->setAutoDefault(false);
            // This covers only the buttons in the loaded layout at construction time.
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Retranslate is virtual, so each language switch reaches the subclass's version.
    connect(&LanguageService::Instance(), &LanguageService::LanguageApplied, this, [this] { Retranslate(); });
    // Inside this constructor Retranslate resolves to the base version, which is why a subclass
    // calls its own again at the end of its constructor.
    Restyle();
}

void CDialogBase::SetDpi(int dpi, const char* invalidDpiMessage) {
    if (!IsValidWindowDpi(dpi)) {
        qCWarning(lcDialogs).noquote() << invalidDpiMessage << dpi;
        // Invalid values fall back to 96 with the caller's message logged.
        dpi = kDefaultWindowDpi;
    }
    // m_dpi starts at 96, so setting 96 does not restyle.
    if (dpi != m_dpi) {
        m_dpi = dpi;
        Restyle();
    }
}

double CDialogBase::Scale() const {
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const double ratio = shownOn != nullptr && shownOn->devicePixelRatio() > 0 ? shownOn->devicePixelRatio() : 1.0;
    const double requested = m_dpi / static_cast<double>(kDefaultWindowDpi);
    // A DPI below the screen's own never shrinks the window under its size
    // at 96 DPI; only a DPI below 96 does.
    return std::max(requested / ratio, std::min(requested, 1.0));
}

void CDialogBase::Restyle() {
    // For example, a base size of 800x572 at scale 1.5 becomes a fixed 1200x858.
    setFixedSize((QSizeF(m_baseSize) * Scale()).toSize());
    ScaleLayoutGeometry(m_layout, Scale());
    setStyleSheet(ThemeStyleSheet(Scale()));
    PaintTitleButtons();
    // Texts are re-applied last, because the language service sizes fonts by the same scale.
    Retranslate();
}

void CDialogBase::PaintTitleButtons() {
    if (m_layout == nullptr) {
        return;
    }
    // The icon size is 12x12 scaled, matching the glyph side drawn by TitleIcon.
    const QSize iconSize = (QSizeF(12, 12) * Scale()).toSize();
    if (auto* close = m_layout->findChild<QPushButton*>(QStringLiteral("closebtn"))) {
        close->setIcon(TitleIcon(TitleGlyph::Close, Scale()));
        close->setIconSize(iconSize);
    }
    if (auto* minimise = m_layout->findChild<QPushButton*>(QStringLiteral("minbtn"))) {
        minimise->setIcon(TitleIcon(TitleGlyph::Minimise, Scale()));
        minimise->setIconSize(iconSize);
    }
}

void CDialogBase::Retranslate() { LanguageService::Instance().ApplyTo(this, Scale()); }

void CDialogBase::ShowCentred() {
    // The dialog centres over the parent's top-level window; with no visible parent it centres on
    // the primary screen's available area.
    const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QRect area;
    if (over != nullptr && over->isVisible()) {
        area = over->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // On the offscreen platform, raising and activating are skipped.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

int CDialogBase::RunModal() {
    if (m_layout == nullptr) {
        // Without a layout the window is never shown.
        return 0;
    }
    ShowCentred();
    // A zero-delay timer fires only once exec's event loop is running, so the hook sees a live
    // modal dialog and can close it with done.
    QTimer::singleShot(0, this, [this] {
        if (Hook()) {
            Hook()(*this);
        }
    });
    return exec();
}

bool CDialogBase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            break;
        }
        // The window manager moves the window where it can; elsewhere we do.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            return true;
        }
        m_dragging = true;
        // The offset keeps the grabbed point under the cursor: a press 40 pixels right of the
        // frame's left edge keeps the frame 40 pixels left of the cursor.
        m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // A release always ends a manual drag and is still passed on.
        m_dragging = false;
        break;
    default:
        break;
    }
    // Events not consumed above reach QDialog's normal filtering.
    return QDialog::eventFilter(watched, event);
}

} // namespace holta::shell
