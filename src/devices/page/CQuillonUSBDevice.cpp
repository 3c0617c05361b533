/*
 * The base widget of a device page: it holds the page's record and data folders, runs device
 * commands on a worker thread and hands their results back, drives host light effects on a light
 * thread, and reads device events through separate wired and receiver readers. LED colours live in
 * m_leds under m_lightMutex, and every write bumps m_ledGeneration. The preview side takes that
 * change before copying colours to the light buttons that InitControls found. Busy state is
 * counted so nested work emits busyChanged only at its edges. Receiver link answers are tagged
 * with the connection count, so answers from an older link read as unknown.
 */
#include "devices/page/CQuillonUSBDevice.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "devicelink/sequences/ReadSequences.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace holta::devices {

Q_LOGGING_CATEGORY(lcPage, "holta.page")

namespace {
constexpr std::size_t kPowerStatusBytes = 6;
constexpr std::size_t kReceiverByte = 3;
// A light pass with nothing to do rests this long; a change wakes it early.
constexpr std::chrono::milliseconds kIdleLightPause{250};
// A running host effect is stepped every 20 ms.
constexpr std::chrono::milliseconds kHostEffectPeriod{20};
// The preview redraws at most once every 33 ms, about 30 times a second.
constexpr qint64 kPreviewRedrawMs = 33;

std::string PageName(const link::DevicePageRecord& record) {
    return std::string(link::KindName(record.kind)) + " page " + std::to_string(record.pageNumber);
}
} // namespace

CQuillonUSBDevice::CQuillonUSBDevice(link::DevicePageRecord& record, store::DataFolders folders, QWidget* parent)
    : QWidget(parent), m_record(record), m_folders(std::move(folders)), m_worker(PageName(record)),
      m_lightWorker(PageName(record)), m_wiredReader(PageName(record) + " wired events"),
      m_receiverReader(PageName(record) + " receiver events") {
    m_powerStatusFlag = false;
    // Single shot: RequestRead starts the timer only when it is not already running, so several
    // requests within the delay become one read-all.
    m_readRequest.setSingleShot(true);
    connect(&m_readRequest, &QTimer::timeout, this, [this] {
        if (IsConnected()) {
            ReadAllFromDevice();
        }
    });
}

// The threads are stopped before the members they use are destroyed.
CQuillonUSBDevice::~CQuillonUSBDevice() { StopThreads(); }

void CQuillonUSBDevice::StopThreads() {
    m_lightWorker.Stop();
    m_wiredReader.Stop(&m_record.eventWiredLock);
    m_receiverReader.Stop();
    m_worker.Stop();
}

std::filesystem::path CQuillonUSBDevice::UserFolder() const {
    const std::string_view name = store::KindFolderName(Kind());
    // A folder that cannot be made is only logged; its path is still returned, so callers must
    // cope with it being missing.
    if (!m_folders.EnsureUserDeviceFolder(name)) {
        qCWarning(lcPage) << "cannot create the user folder for" << QString::fromUtf8(name.data(), name.size());
    }
    return m_folders.UserDeviceFolder(name);
}

std::filesystem::path CQuillonUSBDevice::DefaultProfileFile() const {
    return m_folders.DefaultProfilePath(store::KindFolderName(Kind()));
}

void CQuillonUSBDevice::InitControls() {
    // Both lists are cleared first so that no button from an earlier call is left behind; their
    // sizes stay as SetKeyCount and SetLedCount made them.
    std::fill(m_keyButtons.begin(), m_keyButtons.end(), nullptr);
    std::fill(m_lightButtons.begin(), m_lightButtons.end(), nullptr);
    auto* panel = findChild<QWidget*>(QStringLiteral("SelectPanel"));
    if (panel == nullptr) {
        return;
    }
    // Names such as "light_3" or "KEY_12" match; the number picks the slot, and any other child of
    // the panel is ignored.
    static const QRegularExpression numbered(QStringLiteral("^(key|light)_(\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto* button : panel->findChildren<controls::CDeviceKeyButtonUI*>()) {
        const auto match = numbered.match(button->objectName());
        if (!match.hasMatch()) {
            continue;
        }
        const auto index = match.captured(2).toULongLong();
        const bool isKey = match.captured(1).compare(QLatin1String("key"), Qt::CaseInsensitive) == 0;
        auto& target = isKey ? m_keyButtons : m_lightButtons;
        // Indexes beyond the counts already set are dropped, so the counts must be set before this
        // runs.
        if (index < target.size()) {
            target[index] = button;
            if (!isKey) {
                // Each light zone starts lit white at full level, as does the key button of the
                // same index if it was found earlier in the loop; a key found after its light is
                // not lit here.
                button->SetLight(0xFFFFFF, 255, true);
                if (index < m_keyButtons.size() && m_keyButtons[index] != nullptr) {
                    m_keyButtons[index]->SetLight(0xFFFFFF, 255, true);
                }
            }
        }
    }
}

void CQuillonUSBDevice::SetKeyCount(int count) {
    m_keyButtons.assign(static_cast<std::size_t>(std::max(count, 0)), nullptr);
}

void CQuillonUSBDevice::SetLedCount(int count) {
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    m_lightButtons.assign(size, nullptr);
    // The lock guards m_leds, which LightPass also writes from the light thread.
    std::lock_guard lock(m_lightMutex);
    m_leds.assign(size, LedColour{});
    // Bumping the generation marks the cleared LEDs as a change for the preview to pick up.
    ++m_ledGeneration;
}

controls::CDeviceKeyButtonUI* CQuillonUSBDevice::KeyButton(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_keyButtons.size() ? m_keyButtons[index] : nullptr;
}

controls::CDeviceKeyButtonUI* CQuillonUSBDevice::LightButton(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_lightButtons.size() ? m_lightButtons[index] : nullptr;
}

void CQuillonUSBDevice::SetLedColour(int index, std::uint32_t colour) {
    std::lock_guard lock(m_lightMutex);
    if (index < 0 || static_cast<std::size_t>(index) >= m_leds.size()) {
        return;
    }
    // Red is the lowest byte and brightness the highest; for example, 0x04FF0000 gives blue 255 at
    // brightness 4.
    m_leds[index] = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                     static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 24)};
    ++m_ledGeneration;
}

std::uint32_t CQuillonUSBDevice::GetLedColour(int index) const {
    std::lock_guard lock(m_lightMutex);
    if (index < 0 || static_cast<std::size_t>(index) >= m_leds.size()) {
        return 0;
    }
    return PackLed(m_leds[index]);
}

void CQuillonUSBDevice::BeginBusy() {
    // Only the step from 0 to 1 and the step from 1 to 0 emit, so nested Begin/End pairs show as
    // one busy span; an extra EndBusy at zero is ignored.
    if (m_busy++ == 0) {
        emit busyChanged(true);
    }
}

void CQuillonUSBDevice::EndBusy() {
    if (m_busy > 0 && --m_busy == 0) {
        emit busyChanged(false);
    }
}

void CQuillonUSBDevice::ReadAllFromDevice() {
    link::CommandChannel& channel = m_record.channel;
    const std::uint16_t kind = Kind();
    RunOnWorker<ReadAllOutcome>(
        [&channel, kind](std::stop_token) {
            const link::ReadAllResult read = link::ReadAll(channel, kind);
            ReadAllOutcome out;
            out.result = read.result;
            out.performed = read.performed;
            out.info = read.info;
            out.keyTable = read.keyTable;
            out.keyLedTable = read.keyLedTable;
            // The settings record is read only when the read-all actually ran.
            if (read.performed) {
                const link::SettingsReadResult settings = link::ReadSettingsRecord(channel, kind);
                out.settingsResult = settings.result;
                out.activeProfile = settings.activeProfile;
                out.settings = settings.record;
            }
            return out;
        },
        [this](ReadAllOutcome outcome) {
            // A block from a read that failed may be zeros or another
            // command's answer; the last complete one stays.
            if (outcome.performed && outcome.result == link::kOk) {
                m_info = outcome.info;
            }
            // OnReadAll runs after every read-all, failed or not, so the light thread is started
            // whatever the result.
            OnReadAll(outcome);
            emit pageRefreshed();
        });
}

void CQuillonUSBDevice::OnReadAll(const ReadAllOutcome& outcome) {
    if (outcome.result != link::kOk) {
        qCDebug(lcPage) << "read-all of page" << PageNumber() << "ended with" << outcome.result;
    }
    StartLightThread();
}

void CQuillonUSBDevice::ReadPowerFromDevice() {
    // This is skipped when not connected, or when m_powerStatusFlag is set; the constructor clears
    // that flag.
    if (!IsConnected() || m_powerStatusFlag) {
        return;
    }
    link::CommandChannel& channel = m_record.channel;
    RunOnWorker<std::optional<QByteArray>>(
        [this, &channel](std::stop_token) -> std::optional<QByteArray> {
            // The connection count is read before the query, so the answer is tagged with the link
            // it was asked on.
            const unsigned connection = m_record.connectionChanges;
            const bool up = channel.QueryReceiverLink();
            StoreReceiverLink(connection, up);
            if (!up) {
                return std::nullopt;
            }
            std::array<std::uint8_t, kPowerStatusBytes> status{};
            if (channel.ReadPowerStatus(status, 0) != link::kOk) {
                return std::nullopt;
            }
            // Byte 3 of the status is overwritten with the channel's receiver-mode flag, whatever
            // the device put there.
            status[kReceiverByte] = channel.InReceiverMode() ? 1 : 0;
            return QByteArray(reinterpret_cast<const char*>(status.data()), static_cast<qsizetype>(status.size()));
        },
        [this](std::optional<QByteArray> bytes) {
            if (bytes) {
                emit powerStatusRead(*bytes);
            }
        });
}

// The answer is kept with the connection count it was given under, so that
// an answer from before an attach or switch never counts for the new link.
void CQuillonUSBDevice::StoreReceiverLink(unsigned connection, bool up) {
    const auto state = static_cast<std::uint64_t>(up ? link::ReceiverLink::Up : link::ReceiverLink::Down);
    // For example, connection 5 and Up store (5 << 8) | Up: the low byte holds the state and the
    // higher bytes hold the count.
    m_receiverLink = (static_cast<std::uint64_t>(connection) << 8) | state;
}

link::ReceiverLink CQuillonUSBDevice::ReceiverLinkState() {
    // Outside receiver mode, the link counts as up without any query.
    if (!InReceiverMode()) {
        return link::ReceiverLink::Up;
    }
    const std::uint64_t known = m_receiverLink;
    const unsigned connection = m_record.connectionChanges;
    // The exchange keeps at most one query queued; until it clears the flag, calls return the last
    // stored answer.
    if (!m_linkQueryPending.exchange(true)) {
        link::CommandChannel& channel = m_record.channel;
        m_worker.Post([this, &channel](std::stop_token) {
            const unsigned askedOn = m_record.connectionChanges;
            StoreReceiverLink(askedOn, channel.QueryReceiverLink());
            m_linkQueryPending = false;
        });
    }
    // A stored answer from another connection count gives Unknown, but a fresh query has still
    // been queued, so a later call can see its answer.
    if ((known >> 8) != connection) {
        return link::ReceiverLink::Unknown;
    }
    return static_cast<link::ReceiverLink>(known & 0xFF);
}

bool CQuillonUSBDevice::TakePreviewTurn() {
    // A turn needs the widget visible, previews allowed, 33 ms since the last turn and a pending
    // LED change. Because TakeLedChange comes last in the chain, the change is consumed only when
    // every other check passes.
    if (!isVisible() || !m_previewAllowed ||
        (m_previewClock.isValid() && m_previewClock.elapsed() < kPreviewRedrawMs) || !TakeLedChange()) {
        return false;
    }
    // The clock restarts only when a turn is granted.
    m_previewClock.start();
    return true;
}

bool CQuillonUSBDevice::SendLightFrame() {
    if (!isVisible() || !m_previewAllowed || !TakeLedChange()) {
        return false;
    }
    std::vector<LedColour> leds;
    {
        std::lock_guard lock(m_lightMutex);
        // The colours are copied under the lock and the buttons updated after it, so widget calls
        // never hold up the light thread.
        leds = m_leds;
    }
    for (std::size_t i = 0; i < leds.size() && i < m_lightButtons.size(); ++i) {
        // Only buttons already lit are updated, so a zone shown unlit stays dark.
        if (auto* button = m_lightButtons[i]; button != nullptr && button->IsLit()) {
            const LedColour& led = leds[i];
            button->SetLight(led.m_red | (led.m_green << 8) | (led.m_blue << 16), led.m_brightness, true);
        }
    }
    return true;
}

void CQuillonUSBDevice::SetHostLightControl(bool on) {
    m_hostLightControl = on;
    // The host light command goes only to a connected keyboard, on the worker thread; turning host
    // control off sends nothing.
    if (on && Kind() == static_cast<std::uint16_t>(link::DeviceKind::Keyboard) && IsConnected()) {
        link::CommandChannel& channel = m_record.channel;
        m_worker.Post([&channel](std::stop_token) { (void)channel.HostLightControl(); });
    }
}

void CQuillonUSBDevice::SetFunctionSwitch(int type) { m_functionSwitch = type; }

void CQuillonUSBDevice::StartEventReader(bool receiver) {
    hid::HidDevice& record = receiver ? m_record.eventReceiver : m_record.eventWired;
    EventReader& reader = receiver ? m_receiverReader : m_wiredReader;
    if (!record.IsOpen()) {
        return;
    }
    // The reader passes each event usage to OnDeviceEvent, which does nothing in this base page.
    reader.Start(record, [this](std::uint16_t usage) { OnDeviceEvent(usage); });
}

void CQuillonUSBDevice::StopEventReader(bool receiver) {
    if (receiver) {
        m_receiverReader.Stop();
    } else {
        m_wiredReader.Stop(&m_record.eventWiredLock);
    }
}

void CQuillonUSBDevice::OnDeviceEvent(std::uint16_t /*usage*/) {}

void CQuillonUSBDevice::RequestRead(std::chrono::milliseconds delay) {
    QMetaObject::invokeMethod(
        this,
        [this, delay] {
            emit synchronisationRequested();
            if (!m_readRequest.isActive()) {
                m_readRequest.start(delay);
            }
        },
        Qt::QueuedConnection);
}

void CQuillonUSBDevice::StartLightThread() {
    m_lightWorker.Start([this](std::chrono::steady_clock::time_point now) { return LightPass(now); });
}

std::chrono::milliseconds CQuillonUSBDevice::LightPass(std::chrono::steady_clock::time_point now) {
    if (!IsConnected()) {
        // While disconnected, the pass rests 250 ms without stepping.
        return kIdleLightPause;
    }
    // Effects receive steady-clock milliseconds since that clock's epoch, so only differences
    // between values mean anything.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    {
        std::lock_guard lock(m_lightMutex);
        StepHostEffect(m_hostEffect, m_hostLight, ms, m_leds);
        // Every pass counts as a change even when the effect wrote the same colours, so the
        // preview keeps its 33 ms pace while an effect runs.
        ++m_ledGeneration;
    }
    // Static and off effects do not change over time, so the thread rests 250 ms; other effects
    // come back after 20 ms.
    return m_hostEffect == HostEffect::Static || m_hostEffect == HostEffect::Off ? kIdleLightPause : kHostEffectPeriod;
}

void CQuillonUSBDevice::SetPreviewAllowed(bool allowed) {
    m_previewAllowed = allowed;
    if (allowed) {
        // Waking lets the light thread run its next pass at once instead of finishing a 250 ms
        // rest.
        m_lightWorker.Wake();
    }
}

void CQuillonUSBDevice::showEvent(QShowEvent* event) {
    m_previewWanted = true;
    // Waking on show brings fresh colours without waiting out an idle rest.
    m_lightWorker.Wake();
    QWidget::showEvent(event);
}

void CQuillonUSBDevice::hideEvent(QHideEvent* event) {
    // Hiding does not stop the light thread; TakePreviewTurn and SendLightFrame skip their work
    // while the widget is hidden.
    m_previewWanted = false;
    QWidget::hideEvent(event);
}

} // namespace holta::devices
