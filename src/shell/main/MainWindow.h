#pragma once

#include "controls/ControlRegistry.h"
#include "editors/capture/InputCapture.h"
#include "editors/profile/ProfilePrompts.h"
#include "store/DataFolders.h"
#include "shell/main/RoutingTable.h"
#include "shell/ui/NotifyRouter.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;
class QAbstractButton;

namespace holta::link {
class DeviceManager;
struct DevicePageRecord;
} // namespace holta::link

namespace holta::editors {
class CDeviceOptionUI;
class CMpDevicePowerUI;
} // namespace holta::editors

namespace holta::shell {

class DevicePageView;
class PageEntryAdapter;
class StoreNoticeBar;
class TrayController;
class UiLoader;

// What the main window is given: the control factory's registry, the device
// manager whose pages it shows, and the language lookup.
struct MainWindowServices {
    const controls::ControlRegistry* registry = nullptr;
    link::DeviceManager* devices = nullptr;
    std::function<QString(const QString& key)> text;          // key → text in the current language
    std::function<void(QWidget* root)> applyTexts;            // language texts onto a layout
    std::function<void(QWidget* parent)> showAbout;           // the about window
    bool trayAvailable = true;
    // Where the pages keep their profiles; the real folders when not given.
    std::optional<store::DataFolders> folders;
    // Questions and file choices of the profile selector; the window's own
    // dialogs when not given.
    std::optional<editors::ProfilePrompts> profilePrompts;
    // Key capture and macro recording; the best this machine allows when not given.
    std::function<std::unique_ptr<editors::InputCapture>()> makeCapture;
};

// The program's one top-level window: title bar, device list, the pages, the
// no-device banner, the tray icon. Every notification of its controls arrives
// at Notify and is routed by type and control name through tables.
class MainWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when the main layout could not be built.
    bool IsValid() const { return m_root != nullptr; }

    void Notify(const Notification& n);
    RoutingTable& Routes(const QString& type) { return m_routes[type]; }

    // From the device manager (queued onto this thread).
    void AddDevicePage(link::DevicePageRecord* record);
    void DevicePageAttached(link::DevicePageRecord* record);
    void DevicePageDetached(link::DevicePageRecord* record);
    void SelectDevicePage(link::DevicePageRecord* record);
    void EventInterfaceOpened(link::DevicePageRecord* record, bool receiver);
    // Message 3331: a receiver device answers again (1) or no longer (0).
    void DeviceReachability(int pageNumber, int reachable);
    // Stops every page's threads; the device records may go away after this.
    void StopDevicePages();
    // The manager told of the user's choice of device; null before it exists
    // and after it has gone.
    void SetDeviceManager(link::DeviceManager* devices) { m_services.devices = devices; }

    // The page view, device list entry and power panel of a record.
    DevicePageView* ViewFor(const link::DevicePageRecord* record) const;
    editors::CDeviceOptionUI* OptionFor(const link::DevicePageRecord* record) const;
    editors::CMpDevicePowerUI* PowerFor(const link::DevicePageRecord* record) const;

    // Texts of the current language onto the layout, the tray menu and the device list.
    void Retranslate();

    // The instance message: first pass done, or a second copy asked.
    void ShowFromInstanceMessage();
    // Tray left click.
    void ToggleFromTray();
    // Tray menu "exit": the program ends.
    void RequestExit();

    int WindowDpi() const { return m_windowDpi; }
    bool LightControl() const { return m_lightControl; }
    bool WindowActive() const { return m_windowActive; }
    bool Awake() const { return m_awake; }
    void SetAwake(bool awake);
    int VisibleDeviceCount() const;
    bool NoDeviceBannerShown() const;
    // Tells the user about files that could not be used (see StoreNoticeRoute).
    StoreNoticeBar* NoticeBar() const { return m_noticeBar; }
    TrayController* Tray() const { return m_tray; }

    // For tests and screenshots: find a control of the layout by name.
    template <typename T = QWidget>
    T* Control(const QString& name) const {
        return m_root != nullptr ? m_root->findChild<T*>(name) : nullptr;
    }

signals:
    void exitRequested();
    void shownFromInstanceMessage();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildRoutes();
    void OnCloseButton();
    void OnBannerOk();
    // Ends the modal loops of every dialog open over this window; the number
    // of dialogs closed.
    int CloseOpenDialogs();
    // Emits exitRequested once the loops of the closed dialogs have returned,
    // so nothing shuts down under code still waiting for a dialog's answer.
    void EmitExitWhenUnwound(int loopLevel);
    void ToggleLightControl();
    void UpdateBanner();
    // The shown entry went away: another visible one takes its place, or the
    // banner when none is left.
    void ReplaceHiddenSelection(const link::DevicePageRecord* hidden);
    void ChooseDevicePage(link::DevicePageRecord* record);
    void UpdatePreviews();
    void FitToScreen();
    void RaiseWindow();
    QString Text(const QString& key) const;
    QString ConnectionText(const link::DevicePageRecord* record) const;
    struct DeviceSlot;
    const DeviceSlot* SlotFor(const link::DevicePageRecord* record) const;
    editors::ProfilePrompts MakeProfilePrompts();
    struct PageServices MakePageServices();
    DevicePageView* CurrentView() const;
    store::DataFolders Folders() const;

    MainWindowServices m_services;
    std::unique_ptr<UiLoader> m_loader;
    NotifyRouter m_router;
    QWidget* m_root = nullptr;
    QWidget* m_titleBar = nullptr;
    QWidget* m_deviceList = nullptr;
    QStackedWidget* m_mainStack = nullptr;
    QStackedWidget* m_deviceSwitch = nullptr;
    QWidget* m_banner = nullptr;
    StoreNoticeBar* m_noticeBar = nullptr;
    QHash<QString, RoutingTable> m_routes;
    struct DeviceSlot {
        link::DevicePageRecord* record = nullptr;
        editors::CDeviceOptionUI* option = nullptr;
        editors::CMpDevicePowerUI* power = nullptr;
        DevicePageView* view = nullptr;
        std::unique_ptr<PageEntryAdapter> adapter;
    };
    std::vector<DeviceSlot> m_devices;
    QStackedWidget* m_powerSwitch = nullptr;
    std::unique_ptr<editors::InputCapture> m_capture;
    TrayController* m_tray = nullptr;
    QBasicTimer m_fitTimer;   // timer 1011

    int m_windowDpi = 96;
    bool m_lightControl = true;
    bool m_windowActive = false;
    bool m_awake = true;
    bool m_exiting = false;
    bool m_exitPending = false;
};

} // namespace holta::shell
