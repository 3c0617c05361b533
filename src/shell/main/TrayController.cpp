/*
 * Builds the tray icon with a fixed menu of four commands and a separator, and reports each chosen
 * command's name through the one callback given at construction. Each entry keeps its language key
 * in a property so SetTexts can relabel the menu later, and Action finds entries by their command
 * name. Left clicks on the icon are emitted as toggleRequested instead.
 */
#include "shell/main/TrayController.h"

namespace holta::shell {

namespace {
const char* const kTextKeyProperty = "textKey";
} // namespace

TrayController::TrayController(const QIcon& icon, const QString& tooltip, CommandHandler onCommand, QObject* parent)
    : QObject(parent), m_onCommand(std::move(onCommand)), m_icon(icon) {
    m_menu.setObjectName(QStringLiteral("tray_menu"));
    // Entries are labelled with their language key until SetTexts runs; setwnd_menu is the one
    // added disabled.
    AddCommand(QStringLiteral("show_menu"), QStringLiteral("show_window_menu_text"), true);
    AddCommand(QStringLiteral("about_menu"), QStringLiteral("about_menu_text"), true);
    AddCommand(QStringLiteral("setwnd_menu"), QStringLiteral("setwnd_menu_text"), false);
    m_menu.addSeparator();
    AddCommand(QStringLiteral("exit"), QStringLiteral("exit_menu_text"), true);
    m_icon.setToolTip(tooltip);
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click toggles the window; the other activation reasons, such as double
        // clicks, are ignored here.
        if (reason == QSystemTrayIcon::Trigger) {
            emit toggleRequested();
        }
    });
}

QAction* TrayController::AddCommand(const QString& command, const QString& textKey, bool enabled) {
    QAction* action = m_menu.addAction(textKey);
    action->setObjectName(command);
    action->setProperty(kTextKeyProperty, textKey);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, [this, command] {
        if (m_onCommand) {
            m_onCommand(command);
        }
    });
    return action;
}

void TrayController::SetTexts(const std::function<QString(const QString&)>& text) {
    if (!text) {
        return;
    }
    for (QAction* action : m_menu.actions()) {
        const QString key = action->property(kTextKeyProperty).toString();
        // The separator carries no key, so it is skipped, as is any action added without one.
        if (!key.isEmpty()) {
            action->setText(text(key));
        }
    }
}

void TrayController::Show() { m_icon.show(); }

QAction* TrayController::Action(const QString& command) const {
    for (QAction* action : m_menu.actions()) {
        if (action->objectName() == command) {
            return action;
        }
    }
    return nullptr;
}

} // namespace holta::shell
