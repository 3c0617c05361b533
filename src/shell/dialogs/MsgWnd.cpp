/*
 * Runs the shared message box. The constructor loads its layout and ties the confirm and cancel
 * buttons to the results 1 and 0. Setup fills the title and message from language keys or plain
 * text and sets text placement, DPI and which buttons show. ShowMessage chains construction, Setup
 * and the modal run, so Setup must come before Exec if the box is to show the caller's content.
 */
#include "shell/dialogs/MsgWnd.h"

#include "shell/language/LanguageService.h"
#include "shell/language/TextApplier.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace holta::shell {

namespace {

// Horizontal centring wins over right alignment, and vertical centring wins over bottom; without
// either, the text sits left and top. The default flag (center, vcenter, word break) therefore
// gives AlignHCenter | AlignVCenter.
Qt::Alignment AlignmentOf(int textFlag) {
    Qt::Alignment alignment;
    if ((textFlag & CMsgWnd::kTextCenter) != 0) {
        alignment |= Qt::AlignHCenter;
    } else if ((textFlag & CMsgWnd::kTextRight) != 0) {
        alignment |= Qt::AlignRight;
    } else {
        alignment |= Qt::AlignLeft;
    }
    if ((textFlag & CMsgWnd::kTextVCenter) != 0) {
        alignment |= Qt::AlignVCenter;
    } else if ((textFlag & CMsgWnd::kTextBottom) != 0) {
        alignment |= Qt::AlignBottom;
    } else {
        alignment |= Qt::AlignTop;
    }
    return alignment;
}

} // namespace

CMsgWnd::CMsgWnd(QWidget* parent) : CDialogBase(parent, QStringLiteral("MsgWnd.ui"), QSize(440, 230)) {
    setObjectName(QStringLiteral("msgwnd"));
    if (auto* confirm = findChild<QPushButton*>(QStringLiteral("confirm_btn"))) {
        connect(confirm, &QPushButton::clicked, this, [this] { done(1); });
    }
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("cancel_btn"))) {
        connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    }
    Retranslate();
}

void CMsgWnd::Setup(const QString& titleKey, const QString& messageKey, int dpi, int textFlag, int buttons) {
    const LanguageTexts& texts = LanguageService::Instance().Texts();
    if (auto* title = findChild<QLabel*>(QStringLiteral("MessageTitle")); title != nullptr && !titleKey.isEmpty()) {
        BindText(title, titleKey, texts);
    }
    // An empty key leaves the layout's text in place, and alignment and wrapping are only changed
    // when a message is given.
    if (auto* message = findChild<QLabel*>(QStringLiteral("MessageText")); message != nullptr && !messageKey.isEmpty()) {
        message->setAlignment(AlignmentOf(textFlag));
        message->setWordWrap((textFlag & kTextSingleLine) == 0);
        BindText(message, messageKey, texts);
    }
    SetDpi(dpi, "MSG_WND DPI SET ERROR");
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("cancel_btn"))) {
        // Only kConfirmOnly hides cancel; any other value shows it.
        cancel->setVisible(buttons != kConfirmOnly);
    }
    if (auto* confirm = findChild<QPushButton*>(QStringLiteral("confirm_btn"))) {
        confirm->setVisible(true);
    }
}

int CMsgWnd::ShowMessage(QWidget* parent, const QString& titleKey, const QString& messageKey, int dpi, int textFlag,
                         int buttons) {
    auto box = std::make_unique<CMsgWnd>(parent);
    // The guard becomes null if the box is deleted while its modal loop runs, in which case
    // ownership is dropped instead of deleting the box a second time.
    QPointer<CMsgWnd> alive(box.get());
    box->Setup(titleKey, messageKey, dpi, textFlag, buttons);
    // Any result other than 1 is reported as 0.
    const int result = box->Exec() == 1 ? 1 : 0;
    if (alive.isNull()) {
        (void)box.release(); // the parent took the box with it while it ran
    }
    return result;
}

} // namespace holta::shell
