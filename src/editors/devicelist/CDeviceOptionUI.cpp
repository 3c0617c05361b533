#include "editors/devicelist/CDeviceOptionUI.h"

#include "controls/PaintHelpers.h"
#include "editors/devicelist/DeviceEntryPage.h"
#include "editors/devicelist/DeviceOptionParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace holta::editors {

Q_LOGGING_CATEGORY(lcDeviceList, "holta.devicelist")

namespace theme = controls::theme;

namespace {
constexpr int kFirstRunDelay = 500;
constexpr int kReceiverRetry = 3000;
// While the receiver's first answer is on its way, the first run looks again this soon.
constexpr int kLinkAnswerWait = 100;
constexpr int kReceiverCheckStart = 2000;
constexpr int kReceiverCheckPeriod = 3000;
constexpr int kFrameDelayFirst = 5;
constexpr int kFrameDelayWired = 5;
constexpr int kFrameDelayReceiver = 500;
constexpr int kPowerFirst = 50;
constexpr int kPowerPeriod = 5000;

// Switches a tab layout of the entry's window, whichever widget class holds the pages.
void ShowTab(QWidget* root, const QString& name, int index) {
    if (root == nullptr || name.isEmpty() || index < 0) {
        return;
    }
    if (auto* stack = root->findChild<QStackedWidget*>(name)) {
        stack->setCurrentIndex(index);
    } else if (auto* tabs = root->findChild<QTabWidget*>(name)) {
        tabs->setCurrentIndex(index);
    }
}
} // namespace

CDeviceOptionUI::CDeviceOptionUI(QWidget* parent)
    : QWidget(parent), m_select(new CDeviceSelectOption(this)), m_synchro(new CSynchroToggle(this)),
      m_name(new QLabel(this)), m_status(new QLabel(this)), m_icons(UnknownDeviceIcons()) {
    setFixedHeight(60);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_select->setObjectName(QStringLiteral("device_select"));
    m_synchro->setObjectName(QStringLiteral("synchro_device_select"));
    m_name->setObjectName(QStringLiteral("device_select_name"));
    m_status->setObjectName(QStringLiteral("device_select_status"));

    // Clicks on the texts select the entry too (see mouseReleaseEvent).
    for (QLabel* label : {m_name, m_status}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
    }
    QFont nameFont = font();
    nameFont.setPixelSize(14);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    QFont small = font();
    small.setPixelSize(12);
    m_status->setFont(small);
    m_name->setStyleSheet(QStringLiteral("color: #e6edf3; background: transparent;"));
    m_status->setStyleSheet(QStringLiteral("color: #8b949e; background: transparent;"));
    m_status->hide();
    m_synchro->hide();

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addStretch();
    texts->addWidget(m_name);
    texts->addWidget(m_status);
    texts->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 12, 0);
    row->setSpacing(10);
    row->addWidget(m_select);
    row->addLayout(texts, 1);
    row->addWidget(m_synchro);

    for (QTimer* timer : {&m_animationTimer, &m_firstRunTimer, &m_powerTimer, &m_receiverTimer}) {
        timer->setSingleShot(true);
    }
    connect(&m_animationTimer, &QTimer::timeout, this, [this] { FireTimer(kAnimationTimer); });
    connect(&m_firstRunTimer, &QTimer::timeout, this, [this] { FireTimer(kFirstRunTimer); });
    connect(&m_powerTimer, &QTimer::timeout, this, [this] { FireTimer(kPowerTimer); });
    connect(&m_receiverTimer, &QTimer::timeout, this, [this] { FireTimer(kReceiverTimer); });

    connect(m_select, &QAbstractButton::toggled, this, &CDeviceOptionUI::OnSelectToggled);
    connect(m_synchro, &QAbstractButton::toggled, this, [this](bool on) {
        ApplyImage();
        emit synchronisedChanged(on);
    });
    ApplyImage();
    ApplyNameTexts();
}

CDeviceOptionUI::~CDeviceOptionUI() {
    StopAllTimers();
}

// --- kind, images, texts ---

void CDeviceOptionUI::SetKind(int kind, int subKind) {
    m_kind = kind;
    m_subKind = subKind;
    if (auto icons = IconsForKind(kind, subKind)) {
        m_icons = std::move(*icons);
    }
    ApplyImage();
    ApplyNameTexts();
}

QString CDeviceOptionUI::ImagePath(Image which) const {
    switch (which) {
    case Image::Normal:
        return m_icons.NormalImage();
    case Image::Selected:
        return m_icons.SelectedImage();
    case Image::SynchroNormal:
        return m_icons.SynchroNormalImage();
    case Image::SynchroSelected:
        return m_icons.SynchroSelectedImage();
    }
    return {};
}

QString CDeviceOptionUI::CurrentImage() const {
    const bool sync = m_synchro->isChecked();
    if (m_select->isChecked()) {
        return ImagePath(sync ? Image::SynchroSelected : Image::Selected);
    }
    return ImagePath(sync ? Image::SynchroNormal : Image::Normal);
}

void CDeviceOptionUI::ApplyImage() {
    m_select->SetImage(CurrentImage());
    m_select->SetSynchronisedLook(m_synchro->isChecked());
    update();
}

QString CDeviceOptionUI::Lookup(const QString& key) const {
    if (m_lookup) {
        const QString text = m_lookup(key);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return key;
}

void CDeviceOptionUI::ApplyNameTexts() {
    const QString kindName = Lookup(m_icons.nameTextId);
    m_select->setToolTip(kindName);
    if (!m_explicitName) {
        m_name->setText(kindName);
    }
    setAccessibleName(m_name->text());
}

void CDeviceOptionUI::SetTextLookup(TextLookup lookup) {
    m_lookup = std::move(lookup);
    ApplyNameTexts();
}

void CDeviceOptionUI::SetName(const QString& text) {
    m_explicitName = true;
    m_name->setText(text);
    setAccessibleName(text);
}

QString CDeviceOptionUI::Name() const {
    return m_name->text();
}

void CDeviceOptionUI::SetStatusText(const QString& text) {
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

QString CDeviceOptionUI::StatusText() const {
    return m_status->text();
}

// --- links, tabs, group ---

void CDeviceOptionUI::LinkPage(DeviceEntryPage* page) {
    if (page != m_page) {
        StopAllTimers();
    }
    m_page = page;
}

void CDeviceOptionUI::SetRepaintControl(QWidget* control) {
    m_repaintControl = control;
}

void CDeviceOptionUI::SetReachabilityCallback(ReachabilityCallback callback) {
    m_reachability = std::move(callback);
}

void CDeviceOptionUI::BindTab(const QString& tabName, int index) {
    m_tabName = tabName;
    m_tabIndex = index;
}

QString CDeviceOptionUI::BoundTabName() const {
    return m_tabName;
}

int CDeviceOptionUI::BoundTabIndex() const {
    return m_tabIndex;
}

void CDeviceOptionUI::SetSecondTab(const QString& tabName, int index) {
    m_secondTabName = tabName;
    if (index >= 0) {
        m_secondTabIndex = index;
    }
}

void CDeviceOptionUI::SetGroup(const QString& group) {
    m_group = group;
}

// --- selection, synchronised lighting, visibility ---

void CDeviceOptionUI::Select(bool on) {
    m_select->setChecked(on);
}

bool CDeviceOptionUI::Selected() const {
    return m_select->isChecked();
}

void CDeviceOptionUI::OnSelectToggled(bool on) {
    if (on) {
        // Options of one group are exclusive across the whole window, since
        // entries of a group need not share a parent.
        if (!m_group.isEmpty()) {
            for (CDeviceOptionUI* other : window()->findChildren<CDeviceOptionUI*>()) {
                if (other != this && other->m_group == m_group) {
                    other->Select(false);
                }
            }
        }
        ShowTab(window(), m_tabName, m_tabIndex);
    }
    ApplyImage();
    emit selectChanged(on);
    if (on) {
        SendNotify(QStringLiteral("selectchanged"));
    }
}

void CDeviceOptionUI::SetSynchronised(bool on) {
    m_synchro->setChecked(on);
    ApplyImage();
}

void CDeviceOptionUI::ShowSynchronisedOption(bool show) {
    m_synchro->setVisible(show);
    ApplyImage();
}

bool CDeviceOptionUI::Synchronised() const {
    return m_synchro->isChecked();
}

void CDeviceOptionUI::SetVisible(bool on) {
    m_visibleFlag = on;
    setVisible(on);
}

// --- timers ---

QTimer* CDeviceOptionUI::TimerFor(int timerId) {
    return const_cast<QTimer*>(std::as_const(*this).TimerFor(timerId));
}

const QTimer* CDeviceOptionUI::TimerFor(int timerId) const {
    switch (timerId) {
    case kAnimationTimer:
        return &m_animationTimer;
    case kFirstRunTimer:
        return &m_firstRunTimer;
    case kPowerTimer:
        return &m_powerTimer;
    case kReceiverTimer:
        return &m_receiverTimer;
    default:
        return nullptr;
    }
}

void CDeviceOptionUI::StartTimer(int timerId, int milliseconds) {
    if (QTimer* timer = TimerFor(timerId)) {
        timer->start(milliseconds);
    }
}

void CDeviceOptionUI::StopTimer(int timerId) {
    if (QTimer* timer = TimerFor(timerId)) {
        timer->stop();
    }
}

void CDeviceOptionUI::StopAllTimers() {
    for (QTimer* timer : {&m_animationTimer, &m_firstRunTimer, &m_powerTimer, &m_receiverTimer}) {
        timer->stop();
    }
}

bool CDeviceOptionUI::IsTimerActive(int timerId) const {
    const QTimer* timer = TimerFor(timerId);
    return timer != nullptr && timer->isActive();
}

int CDeviceOptionUI::TimerInterval(int timerId) const {
    const QTimer* timer = TimerFor(timerId);
    return timer != nullptr && timer->isActive() ? timer->interval() : -1;
}

void CDeviceOptionUI::Start() {
    StartTimer(kFirstRunTimer, kFirstRunDelay);
}

void CDeviceOptionUI::FireTimer(int timerId) {
    StopTimer(timerId);
    // An entry without a page has nothing to drive.
    if (m_page == nullptr) {
        return;
    }
    switch (timerId) {
    case kFirstRunTimer:
        OnFirstRun();
        break;
    case kAnimationTimer:
        OnAnimation();
        break;
    case kPowerTimer:
        OnPower();
        break;
    case kReceiverTimer:
        OnReceiverCheck();
        break;
    default:
        break;
    }
}

void CDeviceOptionUI::SendReachability(int reachable) const {
    if (m_reachability) {
        m_reachability(m_page->PageNumber(), reachable);
    }
}

void CDeviceOptionUI::OnFirstRun() {
    const bool connected = m_page->IsConnected();
    const bool receiver = m_page->InReceiverMode();
    if (connected && receiver) {
        // A device asleep behind its receiver cannot be read: the read waits
        // until the receiver has said that the device answers.
        switch (m_page->ReceiverLinkState()) {
        case link::ReceiverLink::Unknown:
            StartTimer(kFirstRunTimer, kLinkAnswerWait);
            return;
        case link::ReceiverLink::Down:
            m_failures = (m_failures + 1) % kFailureWrap;
            m_deviceAway = true;
            if (m_visibleFlag) {
                SetVisible(false);
                SendReachability(0);
            }
            StartTimer(kFirstRunTimer, kReceiverRetry);
            return;
        case link::ReceiverLink::Up:
            break;
        }
        SendReachability(1);
    }
    m_page->ReadAllFromDevice();
    m_deviceAway = false;
    m_failures = 0;
    StartTimer(kAnimationTimer, kFrameDelayFirst);
    if (m_page->PowerStatusFlag() && m_page->IsConnected()) {
        StartTimer(kPowerTimer, kPowerFirst);
    }
    if (receiver) {
        StartTimer(kReceiverTimer, kReceiverCheckStart);
    }
}

void CDeviceOptionUI::OnAnimation() {
    m_page->SendLightFrame();
    if (Selected() && m_repaintControl && m_page->WantsRepaint()) {
        m_repaintControl->update();
    }
    if (m_page->IsConnected()) {
        StartTimer(kAnimationTimer, m_page->InReceiverMode() ? kFrameDelayReceiver : kFrameDelayWired);
    }
}

void CDeviceOptionUI::OnPower() {
    m_page->ReadPowerFromDevice();
    // Polling ends with the power flag, and with the connection.
    if (m_page->PowerStatusFlag() && m_page->IsConnected()) {
        StartTimer(kPowerTimer, kPowerPeriod);
    }
}

void CDeviceOptionUI::OnReceiverCheck() {
    if (!m_page->IsConnected()) {
        return;
    }
    if (!m_page->InReceiverMode()) {
        qCDebug(lcDeviceList) << "receiver check on a wired page" << m_page->PageNumber();
        return;
    }
    const link::ReceiverLink state = m_page->ReceiverLinkState();
    if (state == link::ReceiverLink::Up) {
        if (!m_visibleFlag) {
            SendReachability(1);
            if (m_page->PowerStatusFlag()) {
                m_page->ReadPowerFromDevice();
            }
        }
        // Woken up: what it holds may have changed while it was away.
        if (m_deviceAway) {
            m_deviceAway = false;
            m_page->ReadAllFromDevice();
        }
    } else if (state == link::ReceiverLink::Down) {
        m_deviceAway = true;
        if (m_visibleFlag) {
            SendReachability(0);
        }
    }
    StartTimer(kReceiverTimer, kReceiverCheckPeriod);
}

// --- painting and mouse ---

void CDeviceOptionUI::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = Selected();
    p.setPen(on ? QPen(theme::Accent(), 1.2) : QPen(QColor(0x2A, 0x32, 0x3D), 1));
    p.setBrush(on ? QColor(0x12, 0x25, 0x33) : (m_hot ? QColor(0x1D, 0x23, 0x2B) : QColor(0x18, 0x1D, 0x24)));
    p.drawRoundedRect(area, 8, 8);
}

void CDeviceOptionUI::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_select->click();
    }
    QWidget::mouseReleaseEvent(event);
}

void CDeviceOptionUI::enterEvent(QEnterEvent* event) {
    m_hot = true;
    update();
    QWidget::enterEvent(event);
}

void CDeviceOptionUI::leaveEvent(QEvent* event) {
    m_hot = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace holta::editors
