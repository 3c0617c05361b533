#pragma once

#include <QObject>

namespace holta::shell {

// Follows system suspend and resume through logind's PrepareForSleep signal
// on the system bus, where there is one; elsewhere it never reports.
class SleepWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SleepWatcher)

public:
    explicit SleepWatcher(QObject* parent = nullptr);
    bool Connected() const { return m_connected; }

signals:
    // false before the system sleeps, true after it has resumed.
    void awakeChanged(bool awake);

private slots:
    void OnPrepareForSleep(bool sleeping);

private:
    bool m_connected = false;
};

} // namespace holta::shell
