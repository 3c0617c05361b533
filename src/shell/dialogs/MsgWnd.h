#pragma once

#include "shell/dialogs/DialogBase.h"

#include <QString>

class QWidget;

namespace holta::shell {

// The message box every prompt goes through (layout "MsgWnd.ui").
class CMsgWnd final : public CDialogBase {
    Q_OBJECT

public:
    // Text placement flags of the message, as callers pass them.
    enum TextFlag : int {
        kTextLeft = 0x00,
        kTextCenter = 0x01,
        kTextRight = 0x02,
        kTextVCenter = 0x04,
        kTextBottom = 0x08,
        kTextWordBreak = 0x10,
        kTextSingleLine = 0x20,
    };
    static constexpr int kDefaultTextFlag = kTextCenter | kTextVCenter | kTextWordBreak;

    enum Buttons : int { kConfirmOnly = 0, kConfirmAndCancel = 1 };

    // Shows a modal box over `parent`. The title and message are language
    // keys or plain texts; an empty one keeps the layout's text. Returns 1
    // only when "confirm_btn" closed the box; 0 for "cancel_btn", "closebtn"
    // or a box that could not be built.
    static int ShowMessage(QWidget* parent, const QString& titleKey, const QString& messageKey,
                           int dpi = 96, int textFlag = kDefaultTextFlag, int buttons = kConfirmAndCancel);

    explicit CMsgWnd(QWidget* parent);

    // Fills the box; ShowMessage does this before running it.
    void Setup(const QString& titleKey, const QString& messageKey, int dpi, int textFlag, int buttons);

    [[nodiscard]] int Exec() { return RunModal(); }
};

} // namespace holta::shell
