#pragma once

#include "shell/dialogs/DialogBase.h"

#include <QString>

namespace holta::shell {

// The about window (layout "AboutWnd.ui"): product name and the program's
// version.
class CAboutWnd final : public CDialogBase {
    Q_OBJECT

public:
    // Modal over `parent` at the parent's window DPI; returns when closed.
    // Ignored while an about window is open.
    static void ShowAbout(QWidget* parent, int dpi = 96);

    explicit CAboutWnd(QWidget* parent);

    void SetDpiValue(int dpi) { SetDpi(dpi, "ABOUT_WND DPI SET ERROR"); }
    [[nodiscard]] int Exec() { return RunModal(); }

    // The application row's version of the product information table.
    [[nodiscard]] static QString ApplicationVersion();

protected:
    void Retranslate() override;
};

} // namespace holta::shell
