/*
 * Tests of the one-copy lock. A second SingleInstance with the same name and folder fails to
 * acquire and signals the first to show. A lock left by a dead process does not block a new start,
 * and destroying the holder frees the lock.
 */
#include "app/SingleInstance.h"

#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace holta::app {
namespace {

TEST(SingleInstance, SecondCopyAsksTheFirstToShow) {
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("HOLTA-wvn52"), folder.path());
    ASSERT_TRUE(first.TryAcquire());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    SingleInstance second(QStringLiteral("HOLTA-wvn52"), folder.path());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_TRUE(second.AskRunningCopyToShow());
    // wait runs the event loop for up to 2 s, so the request from the second copy can arrive.
    EXPECT_TRUE(shown.wait(2000));
}

TEST(SingleInstance, LockOfACrashedCopyDoesNotBlockStart) {
    QTemporaryDir folder;
    const QString lockPath = folder.filePath(QStringLiteral("HOLTA-wvn52.lock"));
    // A child takes the lock and dies without releasing it, as a crash would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // fork returns 0 in the child.
    if (child == 0) {
        QLockFile lock(lockPath);
        // _exit skips destructors and exit handlers, so the lock is never released and its file
        // stays behind. The exit code is 0 only if the lock was taken.
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The file's presence proves a stale lock is in place before the new instance tries.
    ASSERT_TRUE(QFile::exists(lockPath));

    SingleInstance instance(QStringLiteral("HOLTA-wvn52"), folder.path());
    EXPECT_TRUE(instance.TryAcquire());
}

TEST(SingleInstance, ReleasedWhenTheFirstCopyEnds) {
    QTemporaryDir folder;
    {
        SingleInstance first(QStringLiteral("HOLTA-wvn52"), folder.path());
        ASSERT_TRUE(first.TryAcquire());
    }
    SingleInstance next(QStringLiteral("HOLTA-wvn52"), folder.path());
    EXPECT_TRUE(next.TryAcquire());
}

} // namespace
} // namespace holta::app
