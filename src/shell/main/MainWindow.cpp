#include "shell/main/MainWindow.h"

#include "devicelink/manager/DeviceManager.h"
#include "devices/keyboard/KeyboardPicture.h"
#include "shell/main/DeviceEntry.h"
#include "shell/main/DevicePagePlaceholder.h"
#include "shell/main/TrayController.h"
#include "shell/main/WindowFitting.h"
#include "shell/ui/UiLoader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace holta::shell {

Q_LOGGING_CATEGORY(lcMain, "holta.main")

namespace {
constexpr int kFitDelayMs = 100;   // timer 1011
constexpr QSize kInitialSize{800, 572};

} // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services)),
      m_router([this](const Notification& n) { Notify(n); }) {
    setObjectName(QStringLiteral("MainWnd"));
    setWindowTitle(QStringLiteral("HOLTA-wvn52"));
    const QIcon appIcon(QDir(UiLoader::SkinFolder()).filePath(QStringLiteral("icons/app.svg")));
    setWindowIcon(appIcon);
    setAttribute(Qt::WA_Hover);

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
    layout->addWidget(m_root);

    m_titleBar = Control(QStringLiteral("title_bar"));
    m_deviceList = Control(QStringLiteral("device_select_layout"));
    m_mainStack = Control<QStackedWidget>(QStringLiteral("main_stack"));
    m_deviceSwitch = Control<QStackedWidget>(QStringLiteral("device_switch"));
    m_banner = Control(QStringLiteral("No_device_Link"));
    if (m_titleBar != nullptr) {
        m_titleBar->installEventFilter(this);
    }
    // Power panels arrive with the device list entries; no empty box meanwhile.
    if (auto* power = Control<QStackedWidget>(QStringLiteral("device_power_switch"))) {
        power->setVisible(power->count() > 0);
    }
    if (m_services.applyTexts) {
        m_services.applyTexts(m_root);
    }
    m_router.Attach(m_root);
    BuildRoutes();

    m_tray = new TrayController(appIcon, QStringLiteral("HOLTA-wvn52"),
                                [this](const QString& command) {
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
        m_windowDpi = DpiForScale(screen->devicePixelRatio());
        move(screen->availableGeometry().center() - rect().center());
    }
    UpdateBanner();
    m_fitTimer.start(kFitDelayMs, this);
}

MainWindow::~MainWindow() = default;

QString MainWindow::Text(const QString& key) const { return m_services.text ? m_services.text(key) : key; }

void MainWindow::BuildRoutes() {
    RoutingTable& click = Routes(QStringLiteral("click"));
    click.Add(QStringLiteral("closebtn"), [this](const Notification&) { OnCloseButton(); });
    click.Add(QStringLiteral("nodevice_ok_btn"), [this](const Notification&) { hide(); });
    click.Add(QStringLiteral("control_light_status"), [this](const Notification&) { ToggleLightControl(); });
    click.Add(QStringLiteral("minbtn"), [this](const Notification&) { showMinimized(); });
    click.Add(QStringLiteral("maxbtn"), [this](const Notification&) { showMaximized(); });
    click.Add(QStringLiteral("restorebtn"), [this](const Notification&) { showNormal(); });
    click.Add(QStringLiteral("device_select"), [this](const Notification& n) {
        if (auto* entry = qobject_cast<DeviceEntry*>(n.control.data())) {
            SelectDevicePage(entry->Record());
        }
    });

    // The skin and settings windows come later; until then their buttons are off.
    for (const QString& name : {QStringLiteral("skinbtn"), QStringLiteral("setbtn")}) {
        if (auto* button = Control<QPushButton>(name)) {
            button->setEnabled(false);
        }
    }

    RoutingTable& menu = Routes(QStringLiteral("menu"));
    menu.Add(QStringLiteral("exit"), [this](const Notification&) { RequestExit(); });
    menu.Add(QStringLiteral("about_menu"), [this](const Notification&) {
        if (m_services.showAbout) {
            m_services.showAbout(this);
        }
    });
}

void MainWindow::Notify(const Notification& n) {
    if (n.type != QLatin1String("timer")) {
        qCDebug(lcMain).noquote() << n.type << n.sender;
    }
    const auto it = m_routes.constFind(n.type);
    if (it != m_routes.constEnd()) {
        it->Dispatch(n);
    }
}

void MainWindow::OnCloseButton() {
    // The close button only hides: the program goes on in the tray. Without
    // a tray there would be no way back, so the window is minimised instead.
    if (m_services.trayAvailable) {
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::RequestExit() {
    m_exiting = true;
    hide();
    emit exitRequested();
}

void MainWindow::ToggleLightControl() {
    m_lightControl = !m_lightControl;
    if (auto* button = Control<QPushButton>(QStringLiteral("control_light_status"))) {
        const QString key = m_lightControl ? QStringLiteral("light_control_on_text")
                                           : QStringLiteral("light_control_off_text");
        button->setProperty("textKey", key);
        button->setText(Text(key));
    }
}

void MainWindow::SetAwake(bool awake) { m_awake = awake; }

void MainWindow::Retranslate() {
    if (m_root == nullptr) {
        return;
    }
    if (m_services.applyTexts) {
        m_services.applyTexts(m_root);
    }
    if (m_tray != nullptr) {
        m_tray->SetTexts(m_services.text);
    }
    for (DeviceEntry* entry : m_entries) {
        const QString name = Text(EntryIcons(*entry->Record()).nameTextId);
        entry->SetName(name);
        entry->SetConnection(ConnectionText(entry->Record()));
        if (DevicePagePlaceholder* page = PageFor(entry->Record())) {
            page->SetTexts(name, Text(QStringLiteral("device_page_note_text")));
            page->SetConnection(ConnectionText(entry->Record()));
        }
    }
}

QString MainWindow::ConnectionText(const link::DevicePageRecord* record) const {
    if (!record->channel.IsConnected()) {
        return Text(QStringLiteral("device_disconnected_text"));
    }
    return Text(record->channel.InReceiverMode() ? QStringLiteral("device_via_receiver_text")
                                                 : QStringLiteral("device_via_cable_text"));
}

DeviceEntry* MainWindow::EntryFor(const link::DevicePageRecord* record) const {
    for (DeviceEntry* entry : m_entries) {
        if (entry->Record() == record) {
            return entry;
        }
    }
    return nullptr;
}

DevicePagePlaceholder* MainWindow::PageFor(const link::DevicePageRecord* record) const {
    if (m_deviceSwitch == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < m_deviceSwitch->count(); ++i) {
        auto* page = qobject_cast<DevicePagePlaceholder*>(m_deviceSwitch->widget(i));
        if (page != nullptr && page->Record() == record) {
            return page;
        }
    }
    return nullptr;
}

void MainWindow::AddDevicePage(link::DevicePageRecord* record) {
    if (m_deviceList == nullptr || m_deviceSwitch == nullptr || EntryFor(record) != nullptr) {
        return;
    }
    const QString name = Text(EntryIcons(*record).nameTextId);
    auto* entry = new DeviceEntry(record, name, m_deviceList);
    entry->setObjectName(QStringLiteral("device_select"));
    entry->setVisible(false);
    m_deviceList->layout()->addWidget(entry);
    m_router.Attach(entry);
    m_entries.push_back(entry);

    auto* page = new DevicePagePlaceholder(record, name, Text(QStringLiteral("device_page_note_text")), m_deviceSwitch);
    if (link::IsKeyboardKind(record->kind)) {
        auto* picture = new devices::KeyboardPicture(page);
        picture->setObjectName(QStringLiteral("keyboard_picture"));
        picture->ApplyKeyNames([this](const QString& key) { return Text(key); });
        page->SetPicture(picture);
        m_router.Attach(picture);
    }
    m_deviceSwitch->addWidget(page);
    DevicePageAttached(record);
}

void MainWindow::DevicePageAttached(link::DevicePageRecord* record) {
    DeviceEntry* entry = EntryFor(record);
    if (entry == nullptr) {
        return;
    }
    const QString connection = ConnectionText(record);
    entry->SetConnection(connection);
    entry->setVisible(record->optionVisible);
    if (DevicePagePlaceholder* page = PageFor(record)) {
        page->SetConnection(connection);
    }
    if (m_services.devices != nullptr && m_services.devices->Selected() == record) {
        SelectDevicePage(record);
    }
    UpdateBanner();
}

void MainWindow::DevicePageDetached(link::DevicePageRecord* record) {
    if (DeviceEntry* entry = EntryFor(record)) {
        entry->setVisible(false);
        entry->setChecked(false);
        entry->SetConnection(ConnectionText(record));
    }
    UpdateBanner();
}

void MainWindow::SelectDevicePage(link::DevicePageRecord* record) {
    for (DeviceEntry* entry : m_entries) {
        entry->setChecked(entry->Record() == record && record != nullptr);
    }
    if (record != nullptr && m_deviceSwitch != nullptr) {
        if (DevicePagePlaceholder* page = PageFor(record)) {
            m_deviceSwitch->setCurrentWidget(page);
        }
    }
    UpdateBanner();
}

int MainWindow::VisibleDeviceCount() const {
    int count = 0;
    for (const DeviceEntry* entry : m_entries) {
        count += entry->isVisibleTo(m_deviceList) ? 1 : 0;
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
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    FitToScreen();
    RaiseWindow();
}

void MainWindow::FitToScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    m_windowDpi = DpiForScale(screen->devicePixelRatio());
    const QRect available = screen->availableGeometry();
    const QSize size = kFittedWindowSize.boundedTo(available.size());
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void MainWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_fitTimer.timerId()) {
        m_fitTimer.stop();
        FitToScreen();
        return;
    }
    QWidget::timerEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        event->accept();
        return;
    }
    // A close from the window manager behaves like our own close button.
    event->ignore();
    OnCloseButton();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        m_windowActive = isActiveWindow();
    }
    QWidget::changeEvent(event);
}

void MainWindow::enterEvent(QEnterEvent* event) {
    m_windowActive = true;
    QWidget::enterEvent(event);
}

void MainWindow::leaveEvent(QEvent* event) {
    m_windowActive = isActiveWindow();
    QWidget::leaveEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The title bar moves the frameless window.
    if (watched == m_titleBar && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && windowHandle() != nullptr) {
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace holta::shell
