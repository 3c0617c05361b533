#include "app/Screenshots.h"

#include "app/Application.h"
#include "shell/main/TrayController.h"
#include "shell/main/WindowFitting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPixmap>
#include <QTimer>

namespace holta::app {

Q_LOGGING_CATEGORY(lcShots, "holta.screenshots")

namespace {
DialogScreenshotRenderer& DialogRenderer() {
    static DialogScreenshotRenderer renderer;
    return renderer;
}

bool Save(QWidget* widget, const QDir& dir, const QString& name) {
    if (widget == nullptr) {
        return false;
    }
    widget->ensurePolished();
    const bool ok = widget->grab().save(dir.filePath(name));
    if (!ok) {
        qCWarning(lcShots) << "could not write" << dir.filePath(name);
    }
    return ok;
}

// Runs `step` once `ready` holds, polling briefly; gives up after `limitMs`.
void When(std::function<bool()> ready, std::function<void()> step, int limitMs = 5000) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [ready = std::move(ready), step = std::move(step), clock, poll, limitMs]() {
        if (ready() || clock->elapsed() > limitMs) {
            step();
            *poll = nullptr;   // breaks the self-reference
            return;
        }
        QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(0, *poll);
}
} // namespace

void SetDialogScreenshotRenderer(DialogScreenshotRenderer renderer) { DialogRenderer() = std::move(renderer); }

void TakeScreenshots(Application& app, const QString& dir, std::function<void(int)> done) {
    QDir().mkpath(dir);
    const QDir out(dir);
    shell::MainWindow* window = app.Window();
    auto failed = std::make_shared<bool>(false);

    auto finish = [window, out, failed, done] {
        if (shell::TrayController* tray = window->Tray()) {
            QMenu* menu = tray->Menu();
            menu->adjustSize();
            *failed |= !Save(menu, out, QStringLiteral("tray_menu.png"));
        }
        if (DialogRenderer()) {
            *failed |= !DialogRenderer()(out.path());
        }
        done(*failed ? 1 : 0);
    };

    auto noDevice = [&app, window, out, failed, finish] {
        if (sim::DefaultSimulation* sim = app.Simulation()) {
            for (int node : {sim->keyboardBootNode, sim->keyboardNode, sim->keyboardReceiverNode, sim->mouseNode,
                             sim->mouseReceiverNode, sim->mousePadNode, sim->headsetNode}) {
                sim->transport->Unplug(node);
            }
        }
        When([window] { return window->NoDeviceBannerShown(); },
             [window, out, failed, finish] {
                 window->resize(shell::kFittedWindowSize);
                 *failed |= !Save(window, out, QStringLiteral("main_window_no_device.png"));
                 finish();
             });
    };

    When([window] { return window->isVisible() && (window->VisibleDeviceCount() > 0 || window->NoDeviceBannerShown()); },
         [window, out, failed, noDevice] {
             // Let the fitting timer and the queued arrivals settle first; the
             // offscreen screen is smaller than the window, so size it here.
             QTimer::singleShot(300, window, [window, out, failed, noDevice] {
                 window->resize(shell::kFittedWindowSize);
                 *failed |= !Save(window, out, QStringLiteral("main_window.png"));
                 noDevice();
             });
         });
}

} // namespace holta::app
