#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

namespace holta::shell {

// The tray icon and its menu. Left click toggles the window; the menu offers
// the window itself, the about window, the settings window (disabled until
// it exists) and exit.
// Menu entries are named by their command ("show_menu", "about_menu",
// "setwnd_menu", "exit") and reported through one callback.
class TrayController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayController)

public:
    using CommandHandler = std::function<void(const QString& command)>;

    TrayController(const QIcon& icon, const QString& tooltip, CommandHandler onCommand, QObject* parent = nullptr);

    // Menu texts in the current language.
    void SetTexts(const std::function<QString(const QString&)>& text);
    void Show();
    QMenu* Menu() { return &m_menu; }
    QAction* Action(const QString& command) const;

signals:
    void toggleRequested();

private:
    QAction* AddCommand(const QString& command, const QString& textKey, bool enabled);

    CommandHandler m_onCommand;
    QMenu m_menu;
    QSystemTrayIcon m_icon;
};

} // namespace holta::shell
