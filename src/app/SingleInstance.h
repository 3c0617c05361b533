#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace holta::app {

// One running copy per user: a lock file and a local socket, both named after
// the application key, in the user's runtime folder. A lock left by a copy
// that crashed is taken over (its process no longer exists).
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // `folder`: where lock and socket live; empty = the user's runtime folder.
    explicit SingleInstance(const QString& key, const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy; it then listens for later copies.
    [[nodiscard]] bool TryAcquire();
    // A later copy: asks the first to show its window. Does not wait for it
    // to do so; true when the request was delivered.
    bool AskRunningCopyToShow(int timeoutMs = 1000);

    QString SocketPath() const { return m_socketPath; }

signals:
    void showRequested();

private:
    void OnConnection();

    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace holta::app
