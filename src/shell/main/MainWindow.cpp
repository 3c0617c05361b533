/*
 * The frameless main window builds its content from a loaded layout and routes named notifications
 * (control clicks, menu and tray commands) to handlers by type and sender. For each device record
 * it keeps a DeviceSlot pairing a page view in the device stack, an entry in the device list and a
 * power panel. Device events (page added, attached, detached, reachability, event interface
 * opened) update the slot's entry, view and power panel. They move the selection off a device that
 * becomes hidden and refresh the banner, which shows when no entry is visible. Closing hides into
 * the tray when one exists; RequestExit closes dialogs and emits exitRequested only once nested
 * event loops have unwound. Page previews run only while the window is shown and not minimised.
 */
#include "shell/main/MainWindow.h"

#include "devicelink/manager/DeviceManager.h"
#include "editors/devicelist/CDeviceOptionUI.h"
#include "editors/devicelist/CMpDevicePowerUI.h"
#include "editors/profile/CDeviceProfileUI.h"
#include "editors/capture/MakeInputCapture.h"
#include "shell/dialogs/ColorSelectWnd.h"
#include "shell/dialogs/MsgWnd.h"
#include "shell/language/TextFormat.h"
#include "shell/pages/PageServices.h"
#include "shell/pages/DevicePageView.h"
#include "shell/pages/PageEntryAdapter.h"
#include "shell/main/TrayController.h"
#include "shell/main/WindowFitting.h"
#include "shell/notices/StoreNoticeBar.h"
#include "shell/ui/UiLoader.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace holta::shell {

Q_LOGGING_CATEGORY(lcMain, "holta.main")

namespace {
// Delay before the first FitToScreen, which runs from timerEvent once construction has finished.
constexpr int kFitDelayMs = 100;   // timer 1011
// The starting size; the first fit replaces it with kFittedWindowSize bounded by the screen.
constexpr QSize kInitialSize{800, 572};
constexpr qreal kDisabledIconOpacity = 0.3;

// The icon with a faint copy of itself for its disabled state.
QIcon WithFadedDisabledMode(const QIcon& icon, QSize size) {
    // The pixmap is rendered at twice the logical size.
    constexpr qreal kRatio = 2.0;   // sharp on HiDPI screens too
    const QPixmap normal = icon.pixmap(size, kRatio);
    // The faded copy keeps the pixel size and device pixel ratio of the normal one, so both draw
    // at the same logical size.
    QPixmap faded(normal.size());
    faded.setDevicePixelRatio(normal.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(kDisabledIconOpacity);
    painter.drawPixmap(0, 0, normal);
    painter.end();
    // Pixmaps only: a vector icon would draw its own greyed form, which on
    // the dark title bar looks no different from the normal one.
    QIcon result;
    result.addPixmap(normal, QIcon::Normal);
    result.addPixmap(faded, QIcon::Disabled);
    return result;
}

} // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services)),
      m_router([this](const Notification& n) { Notify(n); }) {
    setObjectName(QStringLiteral("MainWnd"));
    setWindowTitle(QStringLiteral("HOLTA-wvn52"));
    const QIcon appIcon(QDir(UiLoader::SkinFolder()).filePath(QStringLiteral("icons/app.svg")));
    setWindowIcon(appIcon);
    setAttribute(Qt::WA_Hover);

    // Without a registry, or when main.ui fails to load, m_root stays null and construction stops:
    // no layout, notice bar, routes, tray or fit timer is set up.
    if (m_services.registry != nullptr) {
        m_loader = std::make_unique<UiLoader>(*m_services.registry);
        QString error;
        m_root = m_loader->LoadLayout(QStringLiteral("main.ui"), this, &error);
    }
    if (m_root == nullptr) {
        qCCritical(lcMain) << "the main window layout could not be built";
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0); // the notice bar sits flush on the title bar
    m_noticeBar = new StoreNoticeBar([this](const QString& key) { return Text(key); }, this);
    layout->addWidget(m_noticeBar);
    layout->addWidget(m_root);

    // Each lookup may give null when the layout lacks that name; the pointers are checked before
    // use.
    m_titleBar = Control(QStringLiteral("title_bar"));
    m_deviceList = Control(QStringLiteral("device_select_layout"));
    m_mainStack = Control<QStackedWidget>(QStringLiteral("main_stack"));
    m_deviceSwitch = Control<QStackedWidget>(QStringLiteral("device_switch"));
    m_banner = Control(QStringLiteral("No_device_Link"));
    if (m_titleBar != nullptr) {
        m_titleBar->installEventFilter(this);
    }
    // Power panels arrive with the device list entries; no empty box meanwhile.
    m_powerSwitch = Control<QStackedWidget>(QStringLiteral("device_power_switch"));
    if (m_powerSwitch != nullptr) {
        m_powerSwitch->setVisible(false);
    }
    if (m_services.applyTexts) {
        m_services.applyTexts(m_root);
    }
    // Attached after the texts are applied, so clicks from the loaded controls reach Notify.
    m_router.Attach(m_root);
    BuildRoutes();

    m_tray = new TrayController(appIcon, QStringLiteral("HOLTA-wvn52"),
                                [this](const QString& command) {
                                    // Tray commands are sent as "menu" notifications, so "exit" or
                                    // "show_menu" from the tray goes through the same handlers as
                                    // the menu.
                                    Notify({QStringLiteral("menu"), command, nullptr, {}, {}});
                                },
                                this);
    m_tray->SetTexts(m_services.text);
    connect(m_tray, &TrayController::toggleRequested, this, &MainWindow::ToggleFromTray);
    if (m_services.trayAvailable) {
        m_tray->Show();
    }

    resize(kInitialSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // This DPI is passed to the message and colour dialogs; FitToScreen computes it again
        // later.
        m_windowDpi = DpiForScale(screen->devicePixelRatio());
        move(screen->availableGeometry().center() - rect().center());
    }
    UpdateBanner();
    // The real size is applied once this timer fires.
    m_fitTimer.start(kFitDelayMs, this);
}

MainWindow::~MainWindow() {
    // Entries are unlinked and page threads stopped before any view is deleted.
    StopDevicePages();
    // The pages' editors use the input capture: they go before it does.
    for (DeviceSlot& slot : m_devices) {
        delete slot.view;
        slot.view = nullptr;
    }
}

// Without a text lookup, the key itself is shown.
QString MainWindow::Text(const QString& key) const { return m_services.text ? m_services.text(key) : key; }

void MainWindow::BuildRoutes() {
    // Routes are grouped by notification type, then matched by the sender's name.
    RoutingTable& click = Routes(QStringLiteral("click"));
    click.Add(QStringLiteral("closebtn"), [this](const Notification&) { OnCloseButton(); });
    click.Add(QStringLiteral("nodevice_ok_btn"), [this](const Notification&) { OnBannerOk(); });
    click.Add(QStringLiteral("control_light_status"), [this](const Notification&) { ToggleLightControl(); });
    click.Add(QStringLiteral("minbtn"), [this](const Notification&) { showMinimized(); });
    click.Add(QStringLiteral("maxbtn"), [this](const Notification&) { showMaximized(); });
    click.Add(QStringLiteral("restorebtn"), [this](const Notification&) { showNormal(); });

    // The skin and settings windows come later; until then their buttons are
    // off, and look it.
    for (const QString& name : {QStringLiteral("skinbtn"), QStringLiteral("setbtn")}) {
        if (auto* button = Control<QPushButton>(name)) {
            button->setEnabled(false);
            // The icon becomes a pixmap pair, so the disabled button shows the 30% copy.
            button->setIcon(WithFadedDisabledMode(button->icon(), button->iconSize()));
        }
    }

    // A key of the picture: the key editor of the shown page takes it.
    click.AddPrefix(QStringLiteral("key_"), [this](const Notification&, int number) {
        // With no page shown, the key click is dropped.
        if (DevicePageView* view = CurrentView()) {
            view->OnKeyClicked(number);
        }
    });

    // A drag over the keyboard picture ended: the lighting editor paints the
    // selected keys when the custom colours are shown.
    Routes(QStringLiteral("click_select_end")).Add(QStringLiteral("SelectPanel"), [this](const Notification&) {
        if (DevicePageView* view = CurrentView()) {
            view->OnKeysSelected();
        }
    });

    RoutingTable& menu = Routes(QStringLiteral("menu"));
    menu.Add(QStringLiteral("exit"), [this](const Notification&) { RequestExit(); });
    menu.Add(QStringLiteral("show_menu"), [this](const Notification&) {
        // Dialogs are closed first, so the window is raised with nothing left open over it.
        CloseOpenDialogs();
        UpdateBanner();
        FitToScreen();
        RaiseWindow();
    });
    menu.Add(QStringLiteral("about_menu"), [this](const Notification&) {
        if (m_services.showAbout) {
            m_services.showAbout(this);
        }
    });
}

void MainWindow::Notify(const Notification& n) {
    // Every type except timer is logged at debug level.
    if (n.type != QLatin1String("timer")) {
        qCDebug(lcMain).noquote() << n.type << n.sender;
    }
    // Notification types with no routing table are ignored.
    const auto it = m_routes.constFind(n.type);
    if (it != m_routes.constEnd()) {
        it->Dispatch(n);
    }
}

void MainWindow::OnCloseButton() {
    // The close button only hides: the program goes on in the tray. Without
    // a tray nothing could bring the window back, so closing ends the program.
    if (!m_services.trayAvailable) {
        RequestExit();
        return;
    }
    CloseOpenDialogs();
    hide();
}

void MainWindow::OnBannerOk() {
    // Hidden, the window comes back only through the tray.
    if (m_services.trayAvailable) {
        hide();
    } else {
        showMinimized();
    }
}

// Rejects each visible QDialog child and returns how many it closed; RequestExit uses the count.
int MainWindow::CloseOpenDialogs() {
    int closed = 0;
    const auto dialogs = findChildren<QDialog*>();
    for (QDialog* dialog : dialogs) {
        if (dialog->isVisible()) {
            dialog->reject();
            ++closed;
        }
    }
    return closed;
}

void MainWindow::RequestExit() {
    // A second request while one is pending does nothing; m_exiting lets closeEvent accept the
    // close.
    if (m_exitPending) {
        return;
    }
    m_exitPending = true;
    m_exiting = true;
    // A dialog's loop runs beneath this call: it must return before anything
    // it may still touch is stopped.
    const int closed = CloseOpenDialogs();
    hide();
    // Example: at loop level 3 with two dialogs closed, the target is 1, and exit is emitted once
    // the level drops to 1 or below. The result is clamped at zero.
    EmitExitWhenUnwound(std::max(0, static_cast<int>(QThread::currentThread()->loopLevel()) - closed));
}

// If the loops have not unwound yet, this checks again on each later pass of the event loop
// through a zero-delay timer.
void MainWindow::EmitExitWhenUnwound(int loopLevel) {
    if (QThread::currentThread()->loopLevel() <= loopLevel) {
        emit exitRequested();
        return;
    }
    QTimer::singleShot(0, this, [this, loopLevel] { EmitExitWhenUnwound(loopLevel); });
}

void MainWindow::ToggleLightControl() {
    m_lightControl = !m_lightControl;
    // Every page learns who drives the lights; a keyboard is told at once.
    for (const DeviceSlot& slot : m_devices) {
        if (slot.view != nullptr) {
            slot.view->Page()->SetHostLightControl(m_lightControl);
        }
    }
    // The key is stored on the button as textKey together with its translated text.
    if (auto* button = Control<QPushButton>(QStringLiteral("control_light_status"))) {
        const QString key = m_lightControl ? QStringLiteral("light_control_on_text")
                                           : QStringLiteral("light_control_off_text");
        button->setProperty("textKey", key);
        button->setText(Text(key));
    }
}

// Only stores the flag.
void MainWindow::SetAwake(bool awake) { m_awake = awake; }

void MainWindow::Retranslate() {
    // Nothing to translate when the layout failed; the notice bar was never created either.
    if (m_root == nullptr) {
        return;
    }
    m_noticeBar->Retranslate();
    if (m_services.applyTexts) {
        m_services.applyTexts(m_root);
    }
    if (m_tray != nullptr) {
        m_tray->SetTexts(m_services.text);
    }
    // Every slot gets fresh text lookups and connection texts, and its view is renamed from the
    // entry's name key.
    for (const DeviceSlot& slot : m_devices) {
        slot.option->SetTextLookup([this](const QString& key) { return Text(key); });
        slot.option->SetStatusText(ConnectionText(slot.record));
        slot.power->SetTextLookup([this](const QString& key) { return Text(key); });
        slot.view->SetName(Text(slot.option->NameTextId()));
        slot.view->SetConnection(ConnectionText(slot.record));
        if (m_services.applyTexts) {
            m_services.applyTexts(slot.view);
        }
        slot.view->Retranslate();
    }
}

QString MainWindow::ConnectionText(const link::DevicePageRecord* record) const {
    // Three outcomes: disconnected, connected through a receiver, or connected by cable.
    if (!record->channel.IsConnected()) {
        return Text(QStringLiteral("device_disconnected_text"));
    }
    return Text(record->channel.InReceiverMode() ? QStringLiteral("device_via_receiver_text")
                                                 : QStringLiteral("device_via_cable_text"));
}

// Linear search by pointer identity; gives null for a record without a slot.
const MainWindow::DeviceSlot* MainWindow::SlotFor(const link::DevicePageRecord* record) const {
    for (const DeviceSlot& slot : m_devices) {
        if (slot.record == record) {
            return &slot;
        }
    }
    return nullptr;
}

DevicePageView* MainWindow::ViewFor(const link::DevicePageRecord* record) const {
    const DeviceSlot* slot = SlotFor(record);
    return slot != nullptr ? slot->view : nullptr;
}

editors::CDeviceOptionUI* MainWindow::OptionFor(const link::DevicePageRecord* record) const {
    const DeviceSlot* slot = SlotFor(record);
    return slot != nullptr ? slot->option : nullptr;
}

editors::CMpDevicePowerUI* MainWindow::PowerFor(const link::DevicePageRecord* record) const {
    const DeviceSlot* slot = SlotFor(record);
    return slot != nullptr ? slot->power : nullptr;
}

store::DataFolders MainWindow::Folders() const {
    // Injected folders take precedence; otherwise they come from the environment relative to the
    // program's folder.
    if (m_services.folders) {
        return *m_services.folders;
    }
    return store::DataFolders::FromEnvironment(QCoreApplication::applicationDirPath().toStdString());
}

editors::ProfilePrompts MainWindow::MakeProfilePrompts() {
    // Injected prompts take precedence; otherwise message boxes and file dialogs parented to this
    // window are used.
    if (m_services.profilePrompts) {
        return *m_services.profilePrompts;
    }
    editors::ProfilePrompts prompts;
    prompts.confirm = [this](const QString& key) {
        // Only a ShowMessage result of 1 counts as confirmed.
        return CMsgWnd::ShowMessage(this, QString(), key, m_windowDpi) == 1;
    };
    prompts.inform = [this](const QString& key) {
        (void)CMsgWnd::ShowMessage(this, QString(), key, m_windowDpi, CMsgWnd::kDefaultTextFlag,
                                   CMsgWnd::kConfirmOnly);
    };
    prompts.informDetail = [this](const QString& key, const QString& detail) {
        (void)CMsgWnd::ShowMessage(this, QString(), Text(key) + QStringLiteral("\n\n") + detail, m_windowDpi,
                                   CMsgWnd::kDefaultTextFlag, CMsgWnd::kConfirmOnly);
    };
    const QString filter = QString::fromLatin1(editors::kProfileFileFilter);
    prompts.chooseImportFile = [this, filter]() -> std::optional<QString> {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QDir::homePath(), filter);
        // An empty path from a cancelled dialog becomes nullopt.
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    prompts.chooseExportFile = [this, filter](const QString& suggested) -> std::optional<QString> {
        const QString file =
            QFileDialog::getSaveFileName(this, QString(), QDir::home().filePath(suggested), filter);
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    return prompts;
}

DevicePageView* MainWindow::CurrentView() const {
    return m_deviceSwitch != nullptr ? qobject_cast<DevicePageView*>(m_deviceSwitch->currentWidget()) : nullptr;
}

PageServices MainWindow::MakePageServices() {
    // The input capture is created once, with the first page, and every page receives the same
    // pointer; the window owns it.
    if (!m_capture) {
        m_capture = m_services.makeCapture ? m_services.makeCapture() : editors::MakeInputCapture();
    }
    PageServices services;
    services.text = [this](const QString& key) { return Text(key); };
    services.profilePrompts = MakeProfilePrompts();
    // Key prompts reuse the profile prompt's inform.
    services.keyPrompts.inform = services.profilePrompts.inform;
    services.keyPrompts.informNumber = [this](const QString& key, long long number) {
        (void)CMsgWnd::ShowMessage(this, QString(), FormatTextWithNumber(Text(key), number), m_windowDpi,
                                   CMsgWnd::kDefaultTextFlag, CMsgWnd::kConfirmOnly);
    };
    services.lightPrompts.text = services.text;
    services.lightPrompts.pickColour = [this](QColor initial) -> std::optional<QColor> {
        const auto picked = CColorSelectWnd::PickColour(this, m_windowDpi, initial.rgb());
        // A cancelled pick gives nullopt; otherwise the RGB value becomes a QColor.
        return picked ? std::optional<QColor>(QColor::fromRgb(*picked)) : std::nullopt;
    };
    // Macro prompts share the profile's message prompts and differ only in the file filter.
    services.macroPrompts.confirm = services.profilePrompts.confirm;
    services.macroPrompts.inform = services.profilePrompts.inform;
    services.macroPrompts.informDetail = services.profilePrompts.informDetail;
    const QString filter = QString::fromLatin1(editors::kMacroFileFilter);
    services.macroPrompts.chooseImportFile = [this, filter]() -> std::optional<QString> {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QDir::homePath(), filter);
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    services.macroPrompts.chooseExportFile = [this, filter](const QString& suggested) -> std::optional<QString> {
        const QString file = QFileDialog::getSaveFileName(this, QString(), QDir::home().filePath(suggested), filter);
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    services.capture = m_capture.get();
    services.folders = Folders();
    return services;
}

void MainWindow::AddDevicePage(link::DevicePageRecord* record) {
    // Ignored when the list or device stack is missing, and for a record that already has a slot,
    // so each record has at most one slot.
    if (m_deviceList == nullptr || m_deviceSwitch == nullptr || SlotFor(record) != nullptr) {
        return;
    }
    auto text = [this](const QString& key) { return Text(key); };
    DeviceSlot slot;
    slot.record = record;
    // MakePageServices runs for each page, but all pages share the same input capture.
    slot.view = new DevicePageView(*record, MakePageServices(), m_deviceSwitch);
    m_deviceSwitch->addWidget(slot.view);
    connect(slot.view, &DevicePageView::recordingChanged, this, [this](bool recording) {
        // No switching to another device while a macro is being recorded.
        m_deviceList->setEnabled(!recording);
    });
    m_router.Attach(slot.view);
    if (m_services.applyTexts) {
        m_services.applyTexts(slot.view);
    }
    devices::CQuillonUSBDevice* page = slot.view->Page();
    // Takes the window's current state; UpdatePreviews changes it later.
    page->SetPreviewAllowed(isVisible() && !isMinimized());
    // The slot owns the adapter, and the list entry is linked to it.
    slot.adapter = std::make_unique<PageEntryAdapter>(*page);

    slot.option = new editors::CDeviceOptionUI(m_deviceList);
    slot.option->SetKind(record->kind, record->subKind);
    slot.option->SetGroup(QStringLiteral("device_list"));
    slot.option->SetTextLookup(text);
    slot.option->LinkPage(slot.adapter.get());
    slot.option->SetRepaintControl(page);
    slot.option->SetReachabilityCallback([this](int pageNumber, int reachable) {
        DeviceReachability(pageNumber, reachable);
    });
    // Hidden until DevicePageAttached applies record->optionVisible.
    slot.option->SetVisible(false);
    m_deviceList->layout()->addWidget(slot.option);
    // Only selecting an entry changes the page; deselecting does nothing here.
    connect(slot.option, &editors::CDeviceOptionUI::selectChanged, this, [this, record](bool selected) {
        if (selected) {
            ChooseDevicePage(record);
        }
    });
    slot.view->SetName(Text(slot.option->NameTextId()));

    slot.power = new editors::CMpDevicePowerUI(m_powerSwitch);
    slot.power->SetKindAndPowerFlag(record->kind, record->powerFlag);
    slot.power->SetTextLookup(text);
    if (m_powerSwitch != nullptr) {
        m_powerSwitch->addWidget(slot.power);
    }
    // The connection is tied to the panel, so it ends when the panel is destroyed; the bytes are
    // passed on as a span, then the panel is shown.
    connect(page, &devices::CQuillonUSBDevice::powerStatusRead, slot.power, [power = slot.power](const QByteArray& bytes) {
        power->ShowStatus(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())));
        power->Show(true);
    });
    m_devices.push_back(std::move(slot));
    // Called at once, so a new page shows its connection and visibility right away.
    DevicePageAttached(record);
}

void MainWindow::DevicePageAttached(link::DevicePageRecord* record) {
    const DeviceSlot* slot = SlotFor(record);
    if (slot == nullptr) {
        return;
    }
    const QString connection = ConnectionText(record);
    slot->option->SetStatusText(connection);
    slot->view->SetConnection(connection);
    slot->option->SetVisible(record->optionVisible);
    // The power panel appears only for devices with powerFlag that are connected.
    slot->power->Show(record->powerFlag && record->channel.IsConnected());
    if (record->channel.IsConnected()) {
        // The entry's first-run timer reads the device half a second from now.
        slot->option->Start();
    }
    // The page is selected here when the device manager already has this record selected.
    if (m_services.devices != nullptr && m_services.devices->Selected() == record) {
        SelectDevicePage(record);
    }
    UpdateBanner();
}

void MainWindow::DevicePageDetached(link::DevicePageRecord* record) {
    if (const DeviceSlot* slot = SlotFor(record)) {
        // Editing stops before the entry is hidden.
        slot->view->StopEditing();
        slot->option->SetVisible(false);
        slot->option->SetStatusText(ConnectionText(record));
        slot->view->SetConnection(ConnectionText(record));
        slot->power->Show(false);
        ReplaceHiddenSelection(record);
    }
    UpdateBanner();
}

void MainWindow::ReplaceHiddenSelection(const link::DevicePageRecord* hidden) {
    const DeviceSlot* slot = SlotFor(hidden);
    // Nothing to do when the hidden device was neither selected nor shown.
    if (slot == nullptr || (!slot->option->Selected() && CurrentView() != slot->view)) {
        return;
    }
    // A question about the device that went away has no answer any more.
    CloseOpenDialogs();
    slot->option->Select(false);
    // The first other visible entry in slot order takes over; with none, ChooseDevicePage(nullptr)
    // deselects every entry.
    link::DevicePageRecord* next = nullptr;
    for (const DeviceSlot& other : m_devices) {
        if (other.record != hidden && other.option->Visible()) {
            next = other.record;
            break;
        }
    }
    ChooseDevicePage(next);
}

void MainWindow::ChooseDevicePage(link::DevicePageRecord* record) {
    // The local selection is set first, then the device manager is told.
    SelectDevicePage(record);
    if (m_services.devices != nullptr) {
        m_services.devices->Select(record);
    }
}

void MainWindow::EventInterfaceOpened(link::DevicePageRecord* record, bool receiver) {
    if (DevicePageView* view = ViewFor(record)) {
        view->Page()->StartEventReader(receiver);
    }
}

void MainWindow::DeviceReachability(int pageNumber, int reachable) {
    for (const DeviceSlot& slot : m_devices) {
        // Matched by pageNumber; the break handles only the first matching slot.
        if (slot.record->pageNumber == pageNumber) {
            const bool wasVisible = slot.option->Visible();
            if (reachable == 0) {
                slot.view->StopEditing();
            }
            // Stored on the record, so a later DevicePageAttached restores the same visibility.
            slot.record->optionVisible = reachable != 0;
            slot.option->SetVisible(reachable != 0);
            slot.power->Show(reachable != 0 && slot.record->powerFlag);
            if (reachable == 0) {
                ReplaceHiddenSelection(slot.record);
            } else if (!wasVisible && VisibleDeviceCount() == 1) {
                // The only device that answers is the one to show.
                ChooseDevicePage(slot.record);
            }
            break;
        }
    }
    UpdateBanner();
}

void MainWindow::StopDevicePages() {
    for (const DeviceSlot& slot : m_devices) {
        // Entries are unlinked from their pages before the page threads are stopped.
        slot.option->LinkPage(nullptr);
        if (slot.view != nullptr) {
            slot.view->Page()->StopThreads();
        }
    }
}

void MainWindow::SelectDevicePage(link::DevicePageRecord* record) {
    for (const DeviceSlot& slot : m_devices) {
        // A null record deselects every entry and leaves both stacks on their current pages.
        const bool selected = slot.record == record && record != nullptr;
        if (slot.option->Selected() != selected) {
            slot.option->Select(selected);
        }
        if (selected) {
            m_deviceSwitch->setCurrentWidget(slot.view);
            if (m_powerSwitch != nullptr) {
                m_powerSwitch->setCurrentWidget(slot.power);
                // The power stack is shown only for a device with powerFlag.
                m_powerSwitch->setVisible(record->powerFlag);
            }
        }
    }
    UpdateBanner();
}

int MainWindow::VisibleDeviceCount() const {
    int count = 0;
    for (const DeviceSlot& slot : m_devices) {
        count += slot.option->Visible() ? 1 : 0;
    }
    return count;
}

bool MainWindow::NoDeviceBannerShown() const {
    return m_mainStack != nullptr && m_mainStack->currentWidget() == m_banner;
}

void MainWindow::UpdateBanner() {
    if (m_mainStack == nullptr || m_banner == nullptr || m_deviceSwitch == nullptr) {
        return;
    }
    // The banner shows only when no entry is visible; otherwise the device stack is shown.
    m_mainStack->setCurrentWidget(VisibleDeviceCount() == 0 ? m_banner : static_cast<QWidget*>(m_deviceSwitch));
}

void MainWindow::ShowFromInstanceMessage() {
    UpdateBanner();
    RaiseWindow();
    emit shownFromInstanceMessage();
}

void MainWindow::RaiseWindow() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void MainWindow::ToggleFromTray() {
    UpdateBanner();
    CloseOpenDialogs();
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    FitToScreen();
    RaiseWindow();
}

void MainWindow::FitToScreen() {
    // The window's own screen is used, or the primary screen before one is known.
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    m_windowDpi = DpiForScale(screen->devicePixelRatio());
    const QRect available = screen->availableGeometry();
    // Each dimension is capped at the available area; for example, on a 1280 by 680 area a larger
    // fitted size is cut to those bounds.
    const QSize size = kFittedWindowSize.boundedTo(available.size());
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void MainWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_fitTimer.timerId()) {
        // Stopped on the first firing, so the fit runs only once.
        m_fitTimer.stop();
        FitToScreen();
        return;
    }
    QWidget::timerEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Set by RequestExit; only then is a close accepted.
    if (m_exiting) {
        event->accept();
        return;
    }
    // A close from the window manager behaves like our own close button.
    event->ignore();
    OnCloseButton();
}

void MainWindow::changeEvent(QEvent* event) {
    // The active flag follows activation changes; enterEvent also sets it.
    if (event->type() == QEvent::ActivationChange) {
        m_windowActive = isActiveWindow();
    }
    if (event->type() == QEvent::WindowStateChange) {
        // Minimising and restoring switch previews; showing and hiding do this in showEvent and
        // hideEvent.
        UpdatePreviews();
    }
    QWidget::changeEvent(event);
}

void MainWindow::UpdatePreviews() {
    // Nobody sees the preview of a hidden or minimised window: the pages'
    // light threads rest unless they stream to the device.
    const bool shown = isVisible() && !isMinimized();
    for (const DeviceSlot& slot : m_devices) {
        if (slot.view != nullptr) {
            slot.view->Page()->SetPreviewAllowed(shown);
        }
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    // The base handler runs first, so isVisible is already true when previews are updated.
    QWidget::showEvent(event);
    UpdatePreviews();
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdatePreviews();
}

void MainWindow::enterEvent(QEnterEvent* event) {
    m_windowActive = true;
    QWidget::enterEvent(event);
}

void MainWindow::leaveEvent(QEvent* event) {
    // When the mouse leaves, the window stays active only if it is the active window.
    m_windowActive = isActiveWindow();
    QWidget::leaveEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The title bar moves the frameless window.
    if (watched == m_titleBar && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && windowHandle() != nullptr) {
            // The window system takes over the drag; returning true consumes the press.
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace holta::shell
