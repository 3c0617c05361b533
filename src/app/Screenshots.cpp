/*
 * Drives a chain of asynchronous steps on the Qt event loop that writes PNG pictures of the
 * program. TakeScreenshots waits until the window shows devices or the no-device banner, saves the
 * window, and runs DevicePages. DevicePages covers the keyboard page, its tabs and editors, the
 * profile list, the mouse pad and the receiver mouse. Then noDevice unplugs the simulated devices
 * for the banner picture, and finish saves the tray menu and the dialogs and reports the exit
 * code. Each stage receives the next one as a callback. A shared `failed` flag collects every
 * failed save without stopping the chain. Waiting is done by When's polling plus fixed timers that
 * let the UI settle.
 */
#include "app/Screenshots.h"

#include "app/Application.h"
#include "devicelink/discovery/DeviceTables.h"
#include "devices/keyboard/CQuillonKeyboardDevice.h"
#include "devices/keyboard/KeyboardPicture.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "editors/lighting/CLightControlUI.h"
#include "editors/lighting/LightEditorScreenshot.h"
#include "editors/profile/CDeviceProfileUI.h"
#include "editors/profile/ProfilePanelScreenshot.h"
#include "shell/main/TrayController.h"
#include "shell/pages/DevicePageView.h"
#include "shell/main/WindowFitting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabWidget>
#include <QLoggingCategory>
#include <QPixmap>
#include <QTimer>

namespace holta::app {

Q_LOGGING_CATEGORY(lcShots, "holta.screenshots")

namespace {
// A function-local static, so it exists before Application::Start sets it and TakeScreenshots
// reads it.
DialogScreenshotRenderer& DialogRenderer() {
    static DialogScreenshotRenderer renderer;
    return renderer;
}

// A null widget counts as a failed picture. Polishing first makes the style sheet apply before the
// grab.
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
    // One clock covers all the polls of a single wait.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The poll function holds a shared_ptr to itself, so the copy queued by each singleShot stays
    // callable; clearing it in the step branch ends the cycle.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [ready = std::move(ready), step = std::move(step), clock, poll, limitMs]() {
        // After the limit the step still runs and no timeout is reported. With the defaults that
        // is about 250 polls, 20 ms apart, over 5 s, so a step must cope with state that is not
        // ready.
        if (ready() || clock->elapsed() > limitMs) {
            step();
            *poll = nullptr;   // breaks the self-reference
            return;
        }
        QTimer::singleShot(20, *poll);
    };
    // The first check runs on a later event-loop turn, never inside the call.
    QTimer::singleShot(0, *poll);
}
// Returns the first visible page whose kind passes the test, or null. It needs Devices(), so Start
// must have succeeded.
link::DevicePageRecord* PageOfKind(Application& app, bool (*isKind)(std::uint16_t)) {
    for (link::DevicePageRecord* record : app.Devices()->Pages()) {
        if (isKind(record->kind) && record->optionVisible) {
            return record;
        }
    }
    return nullptr;
}

// A drag over the select panel from one key's centre to another's, as the
// user selects keys.
void DragSelect(controls::CSelectPanelUI* panel, QWidget* from, QWidget* to) {
    // Both key centres are mapped into panel coordinates, since the events go to the panel itself.
    const QPoint start = from->mapTo(panel, from->rect().center());
    const QPoint end = to->mapTo(panel, to->rect().center());
    auto send = [panel](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, panel->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &event);
    };
    // Sends a press, a move to the midpoint, a move to the end, and a release with no buttons
    // still held.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

// The keyboard page (as read from the keyboard, then with keys selected),
// the profile list dropped down, and a receiver mouse with its battery.
void DevicePages(Application& app, const QDir& out, std::shared_ptr<bool> failed, std::function<void()> next) {
    shell::MainWindow* window = app.Window();
    // Without a visible keyboard page, or without a view for it, the whole keyboard and mouse
    // sequence is skipped and noDevice runs.
    link::DevicePageRecord* keyboard = PageOfKind(app, &link::IsKeyboardKind);
    shell::DevicePageView* view = keyboard != nullptr ? window->ViewFor(keyboard) : nullptr;
    if (view == nullptr) {
        next();
        return;
    }
    window->SelectDevicePage(keyboard);
    // Waits until the page's Info()[5] is nonzero and the page is not busy, or until 5 s have
    // passed.
    When([view] { return view->Page()->Info()[5] != 0 && !view->Page()->IsBusy(); },
         [&app, window, view, out, failed, next] {
             // Give the light effect time to come up on the keys.
             QTimer::singleShot(900, window, [&app, window, view, out, failed, next] {
             *failed |= !Save(window, out, QStringLiteral("keyboard_page.png"));
             // A keyboard page of any other class gets only the first picture and the profile
             // picture.
             if (auto* page = qobject_cast<devices::CQuillonKeyboardDevice*>(view->Page())) {
                 devices::KeyboardPicture* picture = page->Picture();
                 // W, A, S, D and the keys between them.
                 if (picture->KeyButton(44) != nullptr && picture->KeyButton(66) != nullptr) {
                     // The drag runs only when both end keys exist on the picture.
                     DragSelect(picture->Panel(), picture->KeyButton(44), picture->KeyButton(66));
                 }
                 *failed |= !Save(window, out, QStringLiteral("keyboard_page_keys_selected.png"));
                 // A key clicked: the key editor shows what it does.
                 view->OnKeyClicked(64);
                 *failed |= !Save(window, out, QStringLiteral("keyboard_page_key_editor.png"));
                 // Tabs 1 and 2 are saved as the lighting and macro pictures. Tab 0 is then
                 // restored so later pictures show the first tab.
                 if (QTabWidget* tabs = view->FunctionTabs()) {
                     tabs->setCurrentIndex(1);
                     *failed |= !Save(window, out, QStringLiteral("keyboard_page_lighting.png"));
                     if (editors::CLightControlUI* light = view->LightEditor()) {
                         // Two other effects and the custom colour groups, shown only.
                         *failed |= !editors::GrabLightEditorWithEffect(*light, 3)
                                         .save(out.filePath(QStringLiteral("light_editor_wave.png")));
                         *failed |= !editors::GrabLightEditorWithEffect(*light, 29)
                                         .save(out.filePath(QStringLiteral("light_editor_audio.png")));
                         *failed |= !editors::GrabCustomGroupEditor(*light)
                                         .save(out.filePath(QStringLiteral("light_editor_custom_groups.png")));
                     }
                     tabs->setCurrentIndex(2);
                     *failed |= !Save(window, out, QStringLiteral("keyboard_page_macros.png"));
                     tabs->setCurrentIndex(0);
                 }
             }
             // The true argument gives the picture with the list dropped down, as its file name
             // says.
             if (editors::CDeviceProfileUI* profiles = view->ProfilePanel()) {
                 const QImage open = editors::GrabProfilePanel(*profiles, true);
                 *failed |= open.isNull() || !open.save(out.filePath(QStringLiteral("profile_combo_open.png")));
             }
             // The mouse pad with its lighting editor, once its wave runs.
             link::DevicePageRecord* pad = nullptr;
             // Unlike PageOfKind, this keeps the last visible mouse pad rather than the first.
             for (link::DevicePageRecord* record : app.Devices()->Pages()) {
                 if (record->kind == static_cast<std::uint16_t>(link::DeviceKind::MousePad) && record->optionVisible) {
                     pad = record;
                 }
             }
             if (pad != nullptr) {
                 window->SelectDevicePage(pad);
             }
             // Waits 700 ms for the pad's lighting only when a pad was selected; otherwise it goes
             // on at once.
             QTimer::singleShot(pad != nullptr ? 700 : 0, window, [&app, window, out, failed, next, pad] {
             if (pad != nullptr) {
                 *failed |= !Save(window, out, QStringLiteral("mouse_pad_page.png"));
             }
             sim::DefaultSimulation* sim = app.Simulation();
             // Without a simulation no device can be unplugged, so the receiver picture is
             // skipped.
             if (sim == nullptr) {
                 next();
                 return;
             }
             // The mouse through its receiver: the wired mouse goes away.
             sim->transport->Unplug(sim->mouseNode);
             // Waits until a visible mouse page talks through its receiver, which happens once the
             // wired mouse is unplugged.
             When([&app] {
                      const link::DevicePageRecord* mouse = PageOfKind(app, &link::IsMouseKind);
                      return mouse != nullptr && mouse->channel.InReceiverMode();
                  },
                  [&app, window, out, failed, next] {
                      // Looked up again, since the set of page records changed after the unplug.
                      link::DevicePageRecord* mouse = PageOfKind(app, &link::IsMouseKind);
                      if (mouse != nullptr) {
                          window->SelectDevicePage(mouse);
                          // Asks the device for its power state, so the battery appears in the
                          // picture saved 400 ms later.
                          window->ViewFor(mouse)->Page()->ReadPowerFromDevice();
                      }
                      QTimer::singleShot(400, window, [window, out, failed, next] {
                          *failed |= !Save(window, out, QStringLiteral("device_list_receiver_mouse.png"));
                          next();
                      });
                  });
             });
             });
         });
}
} // namespace

void SetDialogScreenshotRenderer(DialogScreenshotRenderer renderer) { DialogRenderer() = std::move(renderer); }

// Each picture that cannot be written sets `failed`. A directory that cannot be created shows up
// as such failures rather than stopping the run.
void TakeScreenshots(Application& app, const QString& dir, std::function<void(int)> done) {
    QDir().mkpath(dir);
    const QDir out(dir);
    shell::MainWindow* window = app.Window();
    // Shared by every stage lambda, each of which keeps its own copy of the pointer.
    auto failed = std::make_shared<bool>(false);

    auto finish = [window, out, failed, done] {
        // The tray picture is taken only when the window has a tray.
        if (shell::TrayController* tray = window->Tray()) {
            QMenu* menu = tray->Menu();
            menu->adjustSize();
            *failed |= !Save(menu, out, QStringLiteral("tray_menu.png"));
        }
        // If no renderer was set, the dialog pictures are skipped without counting as a failure.
        if (DialogRenderer()) {
            *failed |= !DialogRenderer()(out.path());
        }
        // Exit code 1 if any picture failed, otherwise 0.
        done(*failed ? 1 : 0);
    };

    // Unplugs every simulated node so the banner appears. Without a simulation nothing is
    // unplugged, and the wait may run its full 5 s.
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

    // The window counts as ready once it is visible and shows either devices or the no-device
    // banner.
    When([window] { return window->isVisible() && (window->VisibleDeviceCount() > 0 || window->NoDeviceBannerShown()); },
         [&app, window, out, failed, noDevice] {
             // Let the fitting timer and the queued arrivals settle first; the
             // offscreen screen is smaller than the window, so size it here.
             QTimer::singleShot(300, window, [&app, window, out, failed, noDevice] {
                 window->resize(shell::kFittedWindowSize);
                 *failed |= !Save(window, out, QStringLiteral("main_window.png"));
                 // The no-device stage runs after the device pages, because it unplugs the
                 // simulated devices.
                 DevicePages(app, out, failed, noDevice);
             });
         });
}

} // namespace holta::app
