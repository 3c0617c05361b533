/*
 * The page for the lighted mouse pad. It keeps a profile of light values, writes them into the
 * pad's settings block, takes a block read from the pad back into the profile, and runs a
 * host-side light engine whose frames are streamed to the pad and previewed on the picture. The
 * profile loads lazily: the first entry that needs it calls EnsureProfile, which loads the
 * selected profile once. Writing settings requires an earlier successful read, because the block
 * carries pad-owned bytes and the active onboard profile number. The engine state and the frame
 * bookkeeping are shared between the UI thread and the light thread under LightLock.
 */
#include "devices/mousepad/CQuillonMousePadDevice.h"

#include "devicelink/sequences/ReadSequences.h"
#include "devices/mousepad/MousePadPicture.h"
#include "store/LightNameLists.h"
#include "store/ProfileList.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

namespace holta::devices {

Q_LOGGING_CATEGORY(lcPadPage, "holta.page.mousepad")

namespace {
// The only event usage acted on: OnDeviceEvent answers it with a delayed read and ignores every
// other usage.
constexpr std::uint16_t kSyncRequest = 0x0401;
// The pad was changed on the pad itself and asks to be read again.
constexpr std::chrono::milliseconds kSyncReadDelay{500};
constexpr std::chrono::milliseconds kDisconnectedPause{100};
constexpr std::chrono::milliseconds kFailedFramePause{200};
// The thread catches up on steps it slept through, at most this many.
constexpr int kMaxCatchUpSteps = 8;
// Floor for both the step period and the returned pause. This keeps LightPass from returning a
// zero wait, and keeps a zero engine period from running all the catch-up steps at a single
// instant.
constexpr std::int64_t kMinPassMs = 2;
// An unchanged frame is sent again this often, so a pad that lost it (after
// a settings write or a reset) shows the effect again.
constexpr std::int64_t kRepeatFrameMs = 1000;
} // namespace

CQuillonMousePadDevice::CQuillonMousePadDevice(link::DevicePageRecord& record, store::DataFolders folders,
                                               QWidget* parent)
    : CQuillonUSBDevice(record, std::move(folders), parent) {
    setObjectName(QStringLiteral("QuillonMousePadDevice"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture = new MousePadPicture(this);
    m_picture->setObjectName(QStringLiteral("mousepad_picture"));
    layout->addWidget(m_picture, 1);
    // The pad has no keys; its LED count sizes the shared LED buffer that LightPass copies into.
    SetKeyCount(kKeyCount);
    SetLedCount(kLedCount);
    InitControls();
    // The mode codes are loaded here and loaded again on every ApplyProfileToPage.
    m_modeCodes = PadModeCodes(
        store::LoadLightNameLists(Folders(), store::kMousePadFolder, store::kMousePadModel).effectCodes);
    // Set before any load, so a later profile file without entries is filled from these defaults.
    m_profile.SetDefaultProfilePath(DefaultProfileFile());
    // The kind's user folder exists from the start: profiles are written into it.
    [[maybe_unused]] const auto userFolder = UserFolder();
}

CQuillonMousePadDevice::~CQuillonMousePadDevice() {
    StopThreads();
}

void CQuillonMousePadDevice::LoadProfile(const std::filesystem::path& file) {
    // Marked chosen even when the load fails, so EnsureProfile never replaces this choice with the
    // selected profile.
    m_profileChosen = true;
    m_profile.SetDefaultProfilePath(DefaultProfileFile());
    m_profile.SetProfilePath(file);
    // A file without a profile object is only logged; the page still shows whatever m_profile now
    // holds.
    if (!m_profile.LoadProfile(file).isObject()) {
        qCWarning(lcPadPage) << "no mouse pad profile in" << QString::fromStdString(file.string());
    }
    ApplyProfileToPage();
}

void CQuillonMousePadDevice::LoadSelectedProfile() {
    m_profileChosen = true;
    store::CProfileList list(Kind(), UserFolder(), DefaultProfileFile());
    if (list.InitProfileList()) {
        if (const auto path = list.SelectedProfilePath()) {
            LoadProfile(*path);
            return;
        }
    }
    // No profile can be kept: the page shows the defaults and saves nothing.
    qCWarning(lcPadPage) << "no mouse pad profile could be selected; showing the defaults";
    // The empty path is the sign that ApplyLightInfo and TakeSettings check to skip saving.
    m_profile.SetProfilePath({});
    if (std::filesystem::exists(DefaultProfileFile())) {
        [[maybe_unused]] const Json::Value defaults = m_profile.LoadProfile(DefaultProfileFile());
    }
    ApplyProfileToPage();
}

void CQuillonMousePadDevice::LoadDefaultProfile() {
    // EnsureProfile runs first, so a profile path is in place before the defaults are loaded over
    // it and committed.
    EnsureProfile();
    // A missing default file would be created by the load: the shipped
    // folder is never written.
    if (!std::filesystem::exists(DefaultProfileFile())) {
        qCWarning(lcPadPage) << "no default mouse pad profile";
        return;
    }
    [[maybe_unused]] const Json::Value defaults = m_profile.LoadProfile(DefaultProfileFile());
    if (!CommitProfile()) {
        qCWarning(lcPadPage) << "the default mouse pad profile could not be saved";
    }
    ApplyProfileToPage();
}

void CQuillonMousePadDevice::SwitchProfile(const std::filesystem::path& file,
                                           std::function<void(int result)> done) {
    LoadProfile(file);
    // The send needs an earlier read of the pad; before that, `done` gets kNotRead, even though
    // the profile was loaded.
    DownloadSettings(std::move(done));
}

void CQuillonMousePadDevice::EnsureProfile() {
    if (!m_profileChosen) {
        LoadSelectedProfile();
    }
}

bool CQuillonMousePadDevice::CommitProfile() {
    return m_profile.SaveProfile();
}

void CQuillonMousePadDevice::ApplyProfileToPage() {
    m_modeCodes = PadModeCodes(
        store::LoadLightNameLists(Folders(), store::kMousePadFolder, store::kMousePadModel).effectCodes);
    // Pushes the profile's light values and light list into the engine before the signals, so
    // listeners see the state the light thread will use.
    UpdatePageFromProfile();
    emit lightInfoChanged(m_profile.ReadLightInfo());
    emit pageRefreshed();
}

void CQuillonMousePadDevice::UpdatePageFromProfile() {
    const store::LightInfoRecord light = m_profile.ReadLightInfo();
    auto list = m_profile.ReadLightList();
    {
        std::lock_guard lock(LightLock());
        m_engine.Select(light);
        m_engine.SetLightList(std::move(list));
        // Zero makes the next LightPass restart the step clock at its own time instead of catching
        // up on steps from the previous effect.
        m_nextStepMs = 0;
    }
    // Called after the lock is released, so the woken thread can take the lock at once.
    WakeLightThread();
}

store::LightInfoRecord CQuillonMousePadDevice::LightInfo() {
    EnsureProfile();
    return m_profile.ReadLightInfo();
}

void CQuillonMousePadDevice::ApplyLightInfo(const store::LightInfoRecord& light) {
    EnsureProfile();
    m_profile.WriteLightInfo(light);
    // With no profile path (defaults only) the change stays in memory and is still sent.
    if (!m_profile.GetProfilePath().empty() && !CommitProfile()) {
        qCWarning(lcPadPage) << "the light settings could not be saved";
    }
    UpdatePageFromProfile();
    emit lightInfoChanged(m_profile.ReadLightInfo());
    // No callback here: a failed send surfaces only through commandFailed.
    DownloadSettings();
}

void CQuillonMousePadDevice::DownloadSettings(std::function<void(int result)> done) {
    // When disconnected, `done` gets kNoAnswer at once and the profile is not even loaded.
    if (!IsConnected()) {
        if (done) {
            done(link::kNoAnswer);
        }
        return;
    }
    EnsureProfile();
    // The block carries bytes of the pad's own (9-20) and goes to the onboard
    // profile the pad uses: both are known only from a read of the pad.
    if (!IsRead()) {
        qCWarning(lcPadPage) << "not sending settings to a pad whose settings have not been read";
        emit commandFailed(kNotRead, QStringLiteral("settings"));
        if (done) {
            done(kNotRead);
        }
        return;
    }
    // Built on the UI thread from m_settings as last read or written, so the worker gets its own
    // copy of the block.
    const PadSettingsBlock block =
        BuildPadSettings(m_profile.ReadLightInfo(), m_activeProfile, m_settings, m_modeCodes);
    link::CommandChannel& channel = Record().channel;
    // The block and onboard number are captured by value, so later changes to the members cannot
    // alter a write in progress; the channel is shared by reference.
    RunOnWorker<int>([&channel, block, onboard = m_activeProfile](
                         std::stop_token) { return WritePadSettings(channel, block, onboard); },
                     [this, block, done = std::move(done)](int result) {
                         if (result == link::kOk) {
                             // Only a write the pad accepted replaces the stored block, so the
                             // next build starts from what the pad holds.
                             m_settings = block;
                         } else {
                             emit commandFailed(result, QStringLiteral("settings"));
                         }
                         if (done) {
                             done(result);
                         }
                     });
}

void CQuillonMousePadDevice::ReadSettingsFromDevice(std::function<void(int result)> done) {
    if (!IsConnected()) {
        if (done) {
            done(link::kNoAnswer);
        }
        return;
    }
    link::CommandChannel& channel = Record().channel;
    RunOnWorker<link::SettingsReadResult>(
        [&channel, kind = Kind()](std::stop_token) { return link::ReadSettingsRecord(channel, kind); },
        [this, done = std::move(done)](link::SettingsReadResult read) {
            // A failed read keeps the old block and profile. It also clears the read flag, which
            // blocks DownloadSettings until a read succeeds.
            if (read.result == link::kOk) {
                TakeSettings(read.activeProfile, read.record);
                ApplyProfileToPage();
            }
            SetRead(read.result == link::kOk);
            if (done) {
                done(read.result);
            }
        });
}

void CQuillonMousePadDevice::TakeSettings(std::uint8_t activeProfile,
                                          const std::vector<std::uint8_t>& record) {
    EnsureProfile();
    m_activeProfile = activeProfile;
    // The raw block is replaced even when the decoded light values turn out equal.
    m_settings = PadSettingsFromRecord(record);
    const store::LightInfoRecord current = m_profile.ReadLightInfo();
    const store::LightInfoRecord read = DecodePadSettings(m_settings, current, m_modeCodes);
    // No change: the profile is neither written nor saved.
    if (read == current) {
        return;
    }
    m_profile.WriteLightInfo(read);
    if (!m_profile.GetProfilePath().empty() && !CommitProfile()) {
        qCWarning(lcPadPage) << "the pad's settings could not be saved to the profile";
    }
}

void CQuillonMousePadDevice::OnReadAll(const ReadAllOutcome& outcome) {
    EnsureProfile();
    // A settings block that was not read whole never replaces the last one.
    if (outcome.settingsResult == link::kOk) {
        TakeSettings(outcome.activeProfile, outcome.settings);
    }
    SetRead(outcome.settingsResult == link::kOk);
    if (!IsRead()) {
        qCWarning(lcPadPage) << "the pad's settings could not be read:" << link::ResultText(outcome.settingsResult);
        emit commandFailed(outcome.settingsResult, QStringLiteral("read"));
    }
    ApplyProfileToPage();
    // The base class's handling runs after the page shows the new settings.
    CQuillonUSBDevice::OnReadAll(outcome);
}

void CQuillonMousePadDevice::OnDeviceEvent(std::uint16_t usage) {
    if (usage == kSyncRequest) {
        RequestRead(kSyncReadDelay);
    }
}

bool CQuillonMousePadDevice::SendLightFrame() {
    // When it is not the preview's turn, the picture keeps its colours and the call reports false.
    if (!TakePreviewTurn()) {
        return false;
    }
    m_picture->SetLedColours(PackedLeds<kPadLedCount>());
    return true;
}

// Returns how long the light thread waits before the next pass. Trace with a 40 ms period and
// m_nextStepMs 1000: at 1090 it steps at 1000, 1040 and 1080, so next becomes 1120 and the pause
// is 30. At 1400 it lags by 400, which is more than 40 × 8 = 320, so the clock restarts at 1400
// with one step and a pause of 40.
std::chrono::milliseconds CQuillonMousePadDevice::LightPass(std::chrono::steady_clock::time_point now) {
    if (!IsConnected()) {
        return kDisconnectedPause;
    }
    const std::int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    PadFrame frame{};
    bool send = false;
    std::int64_t pauseMs = kMinPassMs;
    {
        std::lock_guard lock(LightLock());
        const std::int64_t period = std::max<std::int64_t>(m_engine.StepPeriodMs(), kMinPassMs);
        if (m_nextStepMs == 0 || ms - m_nextStepMs > period * kMaxCatchUpSteps) {
            m_nextStepMs = ms;
        }
        bool stepped = false;
        for (int n = 0; n < kMaxCatchUpSteps && ms >= m_nextStepMs; ++n) {
            m_engine.Step(ms);
            m_nextStepMs += period;
            stepped = true;
        }
        if (stepped) {
            const auto leds = m_engine.Leds();
            // Copies only as many colours as both the engine and the page buffer hold.
            std::copy(leds.begin(),
                      leds.begin() + static_cast<std::ptrdiff_t>(std::min(leds.size(), Leds().size())),
                      Leds().begin());
            MarkLedsChanged();
        }
        frame = m_engine.Frame();
        // Sends when no frame has gone out yet, when the frame changed, or when the last good
        // frame is at least 1000 ms old.
        send = !m_frameSent || frame != m_lastFrame || ms - m_lastFrameMs >= kRepeatFrameMs;
        pauseMs = std::max<std::int64_t>(m_nextStepMs - ms, kMinPassMs);
    }
    if (!send) {
        return std::chrono::milliseconds(pauseMs);
    }
    // The pad may have gone while the frame was composed: nothing is written
    // to a channel that has been closed.
    if (!IsConnected()) {
        return kDisconnectedPause;
    }
    // The write happens outside the lock. A failed frame is not recorded, so an unchanged frame
    // goes again at the latest when the repeat interval since the last good frame runs out.
    if (Record().channel.StreamLightFrame(frame) != link::kOk) {
        ++m_framesFailed;
        return kFailedFramePause;
    }
    ++m_framesSent;
    {
        // The bookkeeping is updated only after a frame the channel accepted.
        std::lock_guard lock(LightLock());
        m_lastFrame = frame;
        m_lastFrameMs = ms;
        m_frameSent = true;
    }
    return std::chrono::milliseconds(pauseMs);
}

} // namespace holta::devices
