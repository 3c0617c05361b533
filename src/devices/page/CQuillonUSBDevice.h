#pragma once

#include "devicelink/channel/ReceiverLink.h"
#include "devicelink/manager/DevicePageRecord.h"
#include "devices/effects/LightEffectState.h"
#include "devices/page/CommandWorker.h"
#include "devices/page/EventReader.h"
#include "devices/page/HostLightEffects.h"
#include "devices/page/LightWorker.h"
#include "store/DataFolders.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

namespace holta::controls {
class CDeviceKeyButtonUI;
}

namespace holta::devices {

// A download the page refused because it has no complete read of the device:
// nothing was sent. Built from a partial read, a key table or settings record
// would overwrite what the device holds with zeros or stale bytes.
inline constexpr int kNotRead = -301;

// A read-all as the command worker hands it to the page.
struct ReadAllOutcome {
    int result = link::kNoAnswer;
    bool performed = false;
    std::array<std::uint8_t, link::kDeviceInfoLength> info{};
    std::vector<std::uint8_t> keyTable;
    std::vector<std::uint8_t> keyLedTable;
    std::vector<std::uint8_t> settings;   // the active onboard profile's settings record, when read
    std::uint8_t activeProfile = 0;
    int settingsResult = link::kNoAnswer;
};

// An LED as one 32-bit value: red, green, blue, brightness from the low byte up.
[[nodiscard]] constexpr std::uint32_t PackLed(const LedColour& led) {
    return led.m_red | (led.m_green << 8) | (led.m_blue << 16) | (static_cast<std::uint32_t>(led.m_brightness) << 24);
}

// A device's page: the widget the main window shows for it and the owner of
// its state (information block, key and light buttons, LED colours, light
// state, profile). Device traffic runs on the page's command worker, the
// light effect on its light thread and the event interfaces on readers, so
// the window never waits for the device. Results come back to the page on
// the user-interface thread.
class CQuillonUSBDevice : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQuillonUSBDevice)

public:
    // `record` is the device manager's record of this page; it outlives the page.
    CQuillonUSBDevice(link::DevicePageRecord& record, store::DataFolders folders, QWidget* parent = nullptr);
    ~CQuillonUSBDevice() override;

    // Identity
    [[nodiscard]] link::DevicePageRecord& Record() const { return m_record; }
    [[nodiscard]] std::uint16_t Kind() const { return m_record.kind; }
    [[nodiscard]] int PageNumber() const { return m_record.pageNumber; }
    [[nodiscard]] bool IsConnected() const { return m_record.channel.IsConnected(); }
    [[nodiscard]] bool InReceiverMode() const { return m_record.channel.InReceiverMode(); }
    [[nodiscard]] const std::array<std::uint8_t, link::kDeviceInfoLength>& Info() const { return m_info; }

    // Folders: the kind's user folder (created when missing) and default profile.
    [[nodiscard]] const store::DataFolders& Folders() const { return m_folders; }
    [[nodiscard]] std::filesystem::path UserFolder() const;
    [[nodiscard]] std::filesystem::path DefaultProfileFile() const;
    [[nodiscard]] std::filesystem::path MacroListFile() const { return UserFolder() / "macro.config"; }

    // Key and light buttons found under the page's "SelectPanel" ("key_N",
    // "light_N"); null where the layout has none.
    virtual void InitControls();
    void SetKeyCount(int count);
    void SetLedCount(int count);
    [[nodiscard]] int KeyCount() const { return static_cast<int>(m_keyButtons.size()); }
    [[nodiscard]] int LedCount() const { return static_cast<int>(m_leds.size()); }
    [[nodiscard]] controls::CDeviceKeyButtonUI* KeyButton(int index) const;
    [[nodiscard]] controls::CDeviceKeyButtonUI* LightButton(int index) const;

    // LED colours, bytes red, green, blue, brightness from the low byte up.
    // Outside the array: set is ignored, get reads 0.
    void SetLedColour(int index, std::uint32_t colour);
    [[nodiscard]] std::uint32_t GetLedColour(int index) const;

    // What the device list entry drives. Reads and downloads only queue work.
    virtual void ReadAllFromDevice();
    virtual void ReadPowerFromDevice();
    // The receiver's last answer on the current connection (Unknown until
    // one came); a fresh query is queued. Up in wired mode.
    [[nodiscard]] virtual link::ReceiverLink ReceiverLinkState();
    // Shows the LED colours the light thread composed; true when anything changed.
    virtual bool SendLightFrame();
    [[nodiscard]] bool PowerStatusFlag() const { return m_powerStatusFlag; }
    void SetPowerStatusFlag(bool on) { m_powerStatusFlag = on; }

    // Host light control: on for a keyboard also tells the keyboard.
    void SetHostLightControl(bool on);
    [[nodiscard]] bool HostLightControl() const { return m_hostLightControl; }

    // Function panel switch (key panel / function panel pages).
    virtual void SetFunctionSwitch(int type);
    [[nodiscard]] int FunctionSwitchType() const { return m_functionSwitch; }

    // The event interface of this page was opened / is closing.
    void StartEventReader(bool receiver);
    void StopEventReader(bool receiver);
    // Stops the light thread, the readers and the command worker; the page
    // then sends nothing more. Called before the device records go away.
    void StopThreads();

    // The window is minimised or hidden (false): the preview rests; effects
    // streamed to the device go on.
    void SetPreviewAllowed(bool allowed);
    [[nodiscard]] bool PreviewAllowed() const { return m_previewAllowed; }

    // True while reads or downloads are queued or running.
    [[nodiscard]] bool IsBusy() const { return m_busy > 0; }

    // True once a read of the device has completed, until a later read fails.
    // Downloads that start from what was read are refused (kNotRead) otherwise.
    [[nodiscard]] bool IsRead() const { return m_read; }

signals:
    void busyChanged(bool busy);
    // Six power status bytes (byte 3: 1 through the receiver).
    void powerStatusRead(QByteArray bytes);
    // The device asked to be read again; the read follows shortly.
    void synchronisationRequested();
    // A read or download finished with a result other than success, or a
    // download was refused (kNotRead). Stages: "read", "keys", "profile",
    // "settings", "colours".
    void commandFailed(int result, QString stage);
    // The page's state was reloaded from the device or a profile.
    void pageRefreshed();

protected:
    // Runs `task` on the command worker and `done` with its result on this
    // page's thread; the page shows busy meanwhile. Nothing arrives after
    // the page is gone.
    template <typename Result>
    void RunOnWorker(std::function<Result(std::stop_token)> task, std::function<void(Result)> done) {
        BeginBusy();
        QPointer<CQuillonUSBDevice> self(this);
        m_worker.Post([this, self, task = std::move(task), done = std::move(done)](std::stop_token stop) mutable {
            Result result = task(stop);
            QMetaObject::invokeMethod(
                this,
                [self, done = std::move(done), result = std::move(result)]() mutable {
                    if (self) {
                        done(std::move(result));
                        self->EndBusy();
                    }
                },
                Qt::QueuedConnection);
        });
    }

    // What the subclass makes of a finished read-all (information block stored).
    virtual void OnReadAll(const ReadAllOutcome& outcome);
    // A first usage from an event interface, on the reader's thread.
    virtual void OnDeviceEvent(std::uint16_t usage);
    // One light-thread pass; returns the pause before the next.
    virtual std::chrono::milliseconds LightPass(std::chrono::steady_clock::time_point now);
    void StartLightThread();
    void WakeLightThread() { m_lightWorker.Wake(); }
    void SetRead(bool read) { m_read = read; }
    // The device asks to be read again (it was changed on the device itself):
    // from any thread. The page reads it `delay` later; requests that come
    // meanwhile are answered by that one read.
    void RequestRead(std::chrono::milliseconds delay);

    // LEDs under the light-state lock.
    std::mutex& LightLock() const { return m_lightMutex; }
    std::vector<LedColour>& Leds() { return m_leds; }
    void MarkLedsChanged() { ++m_ledGeneration; }
    // True once per change of the LED colours since the last call.
    bool TakeLedChange() {
        const std::uint64_t generation = m_ledGeneration;
        const bool changed = generation != m_shownGeneration;
        m_shownGeneration = generation;
        return changed;
    }
    // True when the picture should show the LEDs now: the page is seen, the
    // colours changed, and the last redraw is long enough ago. Drawing a
    // whole device costs milliseconds, so the preview is redrawn at most
    // about 30 times a second however fast the effect steps.
    bool TakePreviewTurn();
    // The LED colours packed, under the light-state lock; entries past the
    // LED count stay 0.
    template <std::size_t N>
    [[nodiscard]] std::array<quint32, N> PackedLeds() const {
        std::array<quint32, N> packed{};
        std::lock_guard lock(m_lightMutex);
        for (std::size_t i = 0; i < m_leds.size() && i < N; ++i) {
            packed[i] = PackLed(m_leds[i]);
        }
        return packed;
    }
    // Whether the window shows the page (the preview may rest otherwise).
    [[nodiscard]] bool PreviewWanted() const { return m_previewWanted && m_previewAllowed; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    HostLightState m_hostLight;
    HostEffect m_hostEffect = HostEffect::Static;
    std::array<std::uint8_t, link::kDeviceInfoLength> m_info{};

private:
    void BeginBusy();
    void EndBusy();

    link::DevicePageRecord& m_record;
    store::DataFolders m_folders;
    CommandWorker m_worker;
    LightWorker m_lightWorker;
    EventReader m_wiredReader;
    EventReader m_receiverReader;

    std::vector<controls::CDeviceKeyButtonUI*> m_keyButtons;
    std::vector<controls::CDeviceKeyButtonUI*> m_lightButtons;
    mutable std::mutex m_lightMutex;
    std::vector<LedColour> m_leds;
    std::atomic<std::uint64_t> m_ledGeneration{0};
    std::uint64_t m_shownGeneration = 0;
    QElapsedTimer m_previewClock;
    QTimer m_readRequest;

    // The receiver's last answer and the connection it was given on.
    void StoreReceiverLink(unsigned connection, bool up);
    std::atomic<std::uint64_t> m_receiverLink{0};
    std::atomic<bool> m_linkQueryPending{false};
    std::atomic<bool> m_previewWanted{false};
    std::atomic<bool> m_previewAllowed{true};
    bool m_powerStatusFlag = false;
    bool m_read = false;
    bool m_hostLightControl = false;
    int m_functionSwitch = 1;
    int m_busy = 0;
};

} // namespace holta::devices
