/*
 * Turns logind's PrepareForSleep signal on the system bus into awakeChanged, inverted so true
 * means running; with no system bus or a failed connect, Connected stays false and nothing is ever
 * emitted.
 */
#include "shell/main/SleepWatcher.h"

#include <QDBusConnection>

namespace holta::shell {

SleepWatcher::SleepWatcher(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        // QtDBus connects signals by name only.
        m_connected = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"),
                                  QStringLiteral("PrepareForSleep"), this, SLOT(OnPrepareForSleep(bool)));
    }
}

void SleepWatcher::OnPrepareForSleep(bool sleeping) { emit awakeChanged(!sleeping); }

} // namespace holta::shell
