#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>

namespace holta::shell {

// Base of the program's small windows: a frameless modal dialog built from a
// layout of the skin folder, with our own title bar ("title_bar", dragged to
// move the window; "closebtn" closes with 0, "minbtn" minimises), the dark
// theme, the current language and a window DPI that scales sizes and fonts.
class CDialogBase : public QDialog {
    Q_OBJECT

public:
    // Called with every dialog once its modal loop runs, so that tests can
    // answer it without a user. Empty by default.
    using ShownHook = std::function<void(CDialogBase&)>;
    static void SetShownHook(ShownHook hook);

    [[nodiscard]] int Dpi() const { return m_dpi; }
    [[nodiscard]] bool HasLayout() const { return m_layout != nullptr; }

    // Shows the window centred over its parent (or the screen) without
    // blocking.
    void ShowCentred();

protected:
    CDialogBase(QWidget* parent, const QString& layoutFile, QSize baseSize);

    // Takes `dpi` when it is one of the allowed values, else 96 with the
    // diagnostic `invalidDpiMessage`.
    void SetDpi(int dpi, const char* invalidDpiMessage);
    // How much the window's sizes and fonts grow. Qt already draws at the
    // screen's pixel ratio, so only the part of the DPI beyond it counts.
    [[nodiscard]] double Scale() const;

    // Runs the window modally; 0 at once when its layout could not be loaded.
    int RunModal();

    // Texts and fonts of the current language; windows that show texts of
    // their own re-set them here. Called again on every language switch.
    virtual void Retranslate();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restyle();
    void PaintTitleButtons();

    QWidget* m_layout = nullptr; // child of this dialog
    QSize m_baseSize;
    int m_dpi = 96;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace holta::shell
