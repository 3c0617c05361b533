/*
 * Runs the keyboard's device page. It keeps the profile file in step with the page, reads the
 * keyboard, downloads keys, settings, colours and whole profiles to it, and drives the light
 * preview. Each download first checks IsConnected and IsRead. It then copies what it needs into a
 * job handed to RunOnWorker and reports failures through commandFailed and the caller's done
 * callback. OnReadAll supplies the key maps and the engine's LED map, and until it succeeds writes
 * are refused. LightPass is the light thread's pass: under LightLock it steps m_engine on a
 * millisecond schedule, copies the LED colours to the page and streams host-drawn frames; the
 * page's own light setters take the same lock.
 */
#include "devices/keyboard/CQuillonKeyboardDevice.h"

#include "controls/CDeviceKeyButtonUI.h"
#include "devices/keyboard/KeyColours.h"
#include "devices/keyboard/KeyboardDownloads.h"
#include "devices/keyboard/KeyboardPicture.h"
#include "devices/keyboard/KeyboardProfileDownload.h"
#include "store/LightNameLists.h"
#include "store/MacroStore.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

namespace holta::devices {

Q_LOGGING_CATEGORY(lcKeyboardPage, "holta.page.keyboard")

namespace {
// Device event usages asking the page to read the keyboard again.
constexpr std::uint16_t kSyncRequestA = 0x0401;
constexpr std::uint16_t kSyncRequestB = 0x0402;
// High bytes of state usages: 0x10 carries one state nibble, 0x11 two.
constexpr std::uint8_t kStateOne = 0x10;
constexpr std::uint8_t kStateTwo = 0x11;
// The keyboard was changed on the keyboard itself and asks to be read again.
constexpr std::chrono::milliseconds kSyncReadDelay{50};
// Sleep after a frame the channel did not take, and while there is nothing to light.
constexpr std::chrono::milliseconds kFailedFramePause{200};
constexpr std::chrono::milliseconds kRestPause{250};
// The keyboard counts a tick whenever its millisecond clock has moved by
// more than one: a tick is two milliseconds.
constexpr std::int64_t kTickMs = 2;
// The thread wakes at most this often and catches up on the steps it slept
// through, so the effect keeps its speed without a wake-up per tick.
constexpr std::int64_t kMinPassMs = 8;
// Most steps a pass may catch up on; a schedule further behind than this restarts at the current
// time.
constexpr int kMaxCatchUpSteps = 8;
// Frames streamed to the keyboard: one per pass at most every 16 ms.
constexpr std::int64_t kStreamPassMs = 16;

// With every entry kNoDeviceLed, no LED has a place in a frame until OnReadAll brings the
// keyboard's own map.
KeyboardLedMap NoLedMap() {
    KeyboardLedMap map{};
    map.fill(kNoDeviceLed);
    return map;
}
} // namespace

// The engine starts without a LED map; the mode codes are loaded once here and passed to every
// settings encode and decode.
CQuillonKeyboardDevice::CQuillonKeyboardDevice(link::DevicePageRecord& record, store::DataFolders folders,
                                               QWidget* parent)
    : CQuillonUSBDevice(record, std::move(folders), parent), m_engine(kLedCount, NoLedMap()) {
    setObjectName(QStringLiteral("QuillonKeyboardDevice"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture = new KeyboardPicture(this);
    m_picture->setObjectName(QStringLiteral("keyboard_picture"));
    layout->addWidget(m_picture, 1);
    SetKeyCount(kKeyCount);
    SetLedCount(kLedCount);
    InitControls();
    m_modeCodes = ModeCodes();
    m_profile.SetDefaultProfilePath(DefaultProfileFile());
}

// The threads are stopped while m_engine and m_picture still exist, since the light passes use
// them.
CQuillonKeyboardDevice::~CQuillonKeyboardDevice() { StopThreads(); }

std::vector<std::uint8_t> CQuillonKeyboardDevice::ModeCodes() const {
    return KeyboardModeCodes(store::LoadLightNameLists(Folders(), store::kKeyboardFolder, store::kKeyboardModel));
}

// A file holding no profile object is only logged; the macro check and page refresh still run on
// whatever the profile holds.
void CQuillonKeyboardDevice::LoadProfile(const std::filesystem::path& file) {
    m_profile.SetDefaultProfilePath(DefaultProfileFile());
    m_profile.SetProfilePath(file);
    if (!m_profile.LoadProfile(file).isObject()) {
        qCWarning(lcKeyboardPage) << "no keyboard profile in" << QString::fromStdString(file.string());
    }
    CheckMacroAssignments();
    ApplyProfileToPage();
}

bool CQuillonKeyboardDevice::CommitProfile() { return m_profile.SaveProfile(); }

// A key set to a macro whose number is not below the count of stored macros returns to its
// default: with three macros, code1 3 is reset. Nothing is committed here.
bool CQuillonKeyboardDevice::CheckMacroAssignments() {
    const store::CMacroStore macros(UserFolder());
    const auto count = macros.MacroNames().size();
    auto keys = m_profile.ReadKeyList();
    bool changed = false;
    for (store::KeyMapEntry& entry : keys) {
        if (IsMacroCode(entry.current.code) && entry.current.code.code1 >= count) {
            entry.current = entry.defaults;
            changed = true;
        }
    }
    if (changed) {
        m_profile.WriteKeyList(keys);
    }
    return changed;
}

void CQuillonKeyboardDevice::ApplyProfileToPage() {
    const store::LightInfoRecord light = m_profile.ReadLightInfo();
    SelectPreview(light);
    emit keysChanged();
    emit pageRefreshed();
}

// The profile is read before the lock is taken, so LightLock covers only the engine updates.
// Zeroing m_nextStepMs makes the next LightPass restart the step schedule at its own time.
void CQuillonKeyboardDevice::SelectPreview(const store::LightInfoRecord& light) {
    m_lightMode = light.selectItem;
    const auto colours = m_profile.ReadCustomColours(light.customGroup, kKeyCount);
    const auto audio = m_profile.ReadAudioLightInfo();
    auto steps = m_profile.ReadLedEffectSteps();
    {
        std::lock_guard lock(LightLock());
        m_engine.Select(light);
        m_engine.SetCustomColours(colours);
        m_engine.SetAudioLight(audio);
        m_engine.SetCustomEffect(std::move(steps));
        m_nextStepMs = 0;
    }
    WakeLightThread();
}

void CQuillonKeyboardDevice::OnReadAll(const ReadAllOutcome& outcome) {
    // Only a key table read whole replaces the copy and the maps: a partial
    // one holds zeros that a later download would write over every key.
    const bool tablesRead = outcome.performed && outcome.result == link::kOk;
    const bool settingsRead = outcome.settingsResult == link::kOk;
    if (tablesRead) {
        m_keyTable = outcome.keyTable;
        m_keyLedTable = outcome.keyLedTable;
        KeyPositionMemory& memory = PositionMemory();
        // m_info[5] serves as the key count, as in the downloads; the memory file is written only
        // if Learn changed it.
        const KeyboardMaps maps = BuildKeyboardMaps(m_info[5], m_keyTable, m_keyLedTable, memory);
        RememberPositions([&] { memory.Learn(maps, m_keyTable); });
        std::lock_guard lock(LightLock());
        m_maps = maps;
        m_engine.SetLedMap(maps.led);
    }
    // The decoded settings are written to the profile, and committed when it has a path, only when
    // they differ from what it holds.
    if (settingsRead) {
        m_activeProfile = outcome.activeProfile;
        const KeyboardSettings current{m_profile.ReadLightInfo(), m_profile.ReadKeyboardSystem()};
        const KeyboardSettings read = DecodeSettingsRecord(outcome.settings, current, m_modeCodes);
        if (read != current) {
            m_profile.WriteLightInfo(read.light);
            m_profile.WriteKeyboardSystem(read.system);
            if (!m_profile.GetProfilePath().empty() && !CommitProfile()) {
                qCWarning(lcKeyboardPage) << "the keyboard's settings could not be saved to the profile";
            }
        }
    }
    SetRead(tablesRead && settingsRead);
    if (!IsRead()) {
        // The tables' result is reported when they were not read and it is not kOk; otherwise the
        // settings result.
        const int result = !tablesRead && outcome.result != link::kOk ? outcome.result : outcome.settingsResult;
        qCWarning(lcKeyboardPage) << "the keyboard could not be read whole:" << link::ResultText(result);
        emit commandFailed(result, QStringLiteral("read"));
    }
    // The page is refreshed from the profile whether or not the read succeeded.
    ApplyProfileToPage();
    CQuillonUSBDevice::OnReadAll(outcome);
}

KeyPositionMemory& CQuillonKeyboardDevice::PositionMemory() {
    // Loaded from the user folder on first use and kept in m_positionMemory afterwards.
    if (!m_positionMemory) {
        m_positionMemory = LoadKeyPositionMemory(UserFolder() / kKeyPositionFileName);
    }
    return *m_positionMemory;
}

void CQuillonKeyboardDevice::RememberPositions(const std::function<void()>& change) {
    KeyPositionMemory& memory = PositionMemory();
    // The copy taken before the change decides whether the file is written; an unchanged memory is
    // not saved.
    const KeyPositionMemory before = memory;
    change();
    if (memory != before && !SaveKeyPositionMemory(UserFolder() / kKeyPositionFileName, memory)) {
        qCWarning(lcKeyboardPage) << "the keyboard's key positions could not be saved";
    }
}

// True when the keyboard is unread and the stage was refused; commandFailed and done both get
// kNotRead, done with zero surplus events.
bool CQuillonKeyboardDevice::RefuseUnread(const QString& stage, const DownloadDone& done) {
    if (IsRead()) {
        return false;
    }
    qCWarning(lcKeyboardPage).noquote() << "not sending the" << stage << "to a keyboard that has not been read";
    emit commandFailed(kNotRead, stage);
    if (done) {
        done(kNotRead, 0);
    }
    return true;
}

void CQuillonKeyboardDevice::SwitchProfile(const std::filesystem::path& file, DownloadDone done) {
    LoadProfile(file);
    DownloadProfile(std::move(done));
}

void CQuillonKeyboardDevice::DownloadProfile(DownloadDone done) {
    if (!IsConnected()) {
        // Disconnected: only done hears of it, with kNoAnswer; commandFailed is not emitted.
        if (done) {
            done(link::kNoAnswer, 0);
        }
        return;
    }
    if (RefuseUnread(QStringLiteral("profile"), done)) {
        return;
    }
    KeyboardProfileImage image;
    image.keys = m_profile.ReadKeyList();
    image.settings = {m_profile.ReadLightInfo(), m_profile.ReadKeyboardSystem()};
    image.customGroup = m_profile.ReadCustomGroup();
    image.colours = m_profile.ReadCustomColours(image.customGroup, kKeyCount);
    link::CommandChannel& channel = Record().channel;
    // The worker gets copies of the maps, key table, image, macro store and mode codes taken now,
    // and the channel by reference, so later page edits do not reach a download in progress.
    RunOnWorker<KeyboardProfileDownloadResult>(
        [&channel, maps = m_maps, table = m_keyTable, keyCount = m_info[5], image = std::move(image),
         macros = store::CMacroStore(UserFolder()), codes = m_modeCodes](std::stop_token) {
            return DownloadKeyboardProfile(channel, maps, table, keyCount, image, macros, codes);
        },
        [this, maps = m_maps, done = std::move(done)](KeyboardProfileDownloadResult result) {
            // Positions are recorded from the maps captured at the start whenever the keys went
            // out, even if a later stage failed.
            if (result.keysWritten) {
                RememberPositions([&] { PositionMemory().Written(maps, result.keys.bytes); });
            }
            if (result.result == link::kOk) {
                // A completed download makes the onboard profile it wrote the active one.
                m_activeProfile = result.onboardProfile;
            } else {
                emit commandFailed(result.result, QString::fromUtf8(result.failedStage.data(),
                                                                    static_cast<qsizetype>(result.failedStage.size())));
            }
            if (done) {
                done(result.result, result.surplusEvents);
            }
        });
}

std::vector<store::KeyMapEntry> CQuillonKeyboardDevice::KeyList() { return m_profile.ReadKeyList(); }

void CQuillonKeyboardDevice::SetKeyEntry(int layoutPosition, const store::KeyMapEntry& entry) {
    auto keys = m_profile.ReadKeyList();
    // Out-of-range positions are ignored; the change stays uncommitted until something saves the
    // profile.
    if (layoutPosition < 0 || static_cast<std::size_t>(layoutPosition) >= keys.size()) {
        return;
    }
    keys[static_cast<std::size_t>(layoutPosition)] = entry;
    m_profile.WriteKeyList(keys);
    emit keysChanged();
}

void CQuillonKeyboardDevice::SetKeyList(const std::vector<store::KeyMapEntry>& keys) {
    m_profile.WriteKeyList(keys);
    emit keysChanged();
}

void CQuillonKeyboardDevice::SaveKeys(DownloadDone done) {
    // Keys pointing at macros that no longer exist are reset before anything is sent.
    CheckMacroAssignments();
    // Edits the keyboard does not take are still the user's: they stay in
    // the profile file, and the caller tells the user the keyboard lacks them.
    const auto keepEdits = [this] {
        if (!CommitProfile()) {
            qCWarning(lcKeyboardPage) << "the key assignments could not be saved";
        }
    };
    if (!IsConnected()) {
        keepEdits();
        if (done) {
            done(link::kNoAnswer, 0);
        }
        return;
    }
    // An unread keyboard still gets the edits saved to file before RefuseUnread reports kNotRead.
    if (!IsRead()) {
        keepEdits();
        RefuseUnread(QStringLiteral("keys"), done);
        return;
    }
    link::CommandChannel& channel = Record().channel;
    RunOnWorker<KeyAssignmentDownload>(
        [&channel, maps = m_maps, table = m_keyTable, keys = m_profile.ReadKeyList(),
         macros = store::CMacroStore(UserFolder())](std::stop_token) {
            return DownloadKeyAssignments(channel, maps, table, keys, macros);
        },
        [this, keepEdits, maps = m_maps, done = std::move(done)](KeyAssignmentDownload result) {
            // Macros that do not fit leave the edits pending, unsaved, for
            // the user to make room first.
            if (result.surplusEvents == 0) {
                keepEdits();
                if (result.result == link::kOk) {
                    RememberPositions([&] { PositionMemory().Written(maps, result.image.bytes); });
                } else {
                    emit commandFailed(result.result, QStringLiteral("keys"));
                }
            }
            if (done) {
                done(result.result, result.surplusEvents);
            }
        });
}

store::LightInfoRecord CQuillonKeyboardDevice::LightInfo() { return m_profile.ReadLightInfo(); }

void CQuillonKeyboardDevice::ApplyLightInfo(const store::LightInfoRecord& light) {
    // The settings are previewed and sent even when the profile could not be saved.
    m_profile.WriteLightInfo(light);
    if (!CommitProfile()) {
        qCWarning(lcKeyboardPage) << "the light settings could not be saved";
    }
    SelectPreview(light);
    SendSettings();
}

void CQuillonKeyboardDevice::SendSettings() {
    // With no done callback, failures surface only through commandFailed; a disconnected keyboard
    // is skipped silently.
    if (!IsConnected() || RefuseUnread(QStringLiteral("settings"), {})) {
        return;
    }
    link::CommandChannel& channel = Record().channel;
    RunOnWorker<int>(
        [&channel, settings = KeyboardSettings{m_profile.ReadLightInfo(), m_profile.ReadKeyboardSystem()},
         onboard = m_activeProfile, codes = m_modeCodes](std::stop_token) {
            return DownloadSettings(channel, settings, onboard, codes);
        },
        [this](int result) {
            if (result != link::kOk) {
                emit commandFailed(result, QStringLiteral("settings"));
            }
        });
}

std::vector<store::CustomColour> CQuillonKeyboardDevice::CustomColours(int group) {
    return m_profile.ReadCustomColours(group, kKeyCount);
}

void CQuillonKeyboardDevice::ApplyCustomColours(int group, const std::vector<store::CustomColour>& colours) {
    m_profile.WriteCustomColours(group, colours);
    if (!CommitProfile()) {
        qCWarning(lcKeyboardPage) << "the key colours could not be saved";
    }
    if (!IsConnected() || RefuseUnread(QStringLiteral("colours"), {})) {
        return;
    }
    link::CommandChannel& channel = Record().channel;
    RunOnWorker<int>(
        [&channel, maps = m_maps, keyCount = m_info[5], colours, group](std::stop_token) {
            return WriteKeyColours(channel, maps, keyCount, colours, group);
        },
        [this](int result) {
            if (result != link::kOk) {
                emit commandFailed(result, QStringLiteral("colours"));
            }
        });
}

void CQuillonKeyboardDevice::SelectCustomGroup(const store::LightInfoRecord& light) {
    // The group is stored first so ApplyLightInfo commits it with the light info;
    // ApplyCustomColours then commits again and hands the group's colours to a second worker job.
    m_profile.WriteCustomGroup(light.customGroup);
    const auto colours = m_profile.ReadCustomColours(light.customGroup, kKeyCount);
    ApplyLightInfo(light);
    ApplyCustomColours(light.customGroup, colours);
}

store::AudioLightRecord CQuillonKeyboardDevice::AudioLight() { return m_profile.ReadAudioLightInfo(); }

void CQuillonKeyboardDevice::ApplyAudioLight(const store::AudioLightRecord& audio) {
    m_profile.WriteAudioLightInfo(audio);
    if (!CommitProfile()) {
        qCWarning(lcKeyboardPage) << "the audio light settings could not be saved";
    }
    // Only the engine is updated: nothing is sent to the keyboard and the light thread is not
    // woken.
    std::lock_guard lock(LightLock());
    m_engine.SetAudioLight(audio);
}

void CQuillonKeyboardDevice::SetFunctionSwitch(int type) {
    CQuillonUSBDevice::SetFunctionSwitch(type);
    // Types 1 and 2 enable or disable the function key's button; other types leave it as it is.
    if (type == 1 || type == 2) {
        if (auto* key = KeyButton(kFunctionKeyPosition)) {
            key->setEnabled(type == 1);
        }
    }
}

void CQuillonKeyboardDevice::SetAudioLevelBlock(std::span<const std::uint8_t> block) {
    // Levels wait for the light thread's next pass; unlike SetHostValues this does not wake it.
    std::lock_guard lock(LightLock());
    m_engine.SetAudioLevelBlock(block);
}

void CQuillonKeyboardDevice::SetHostValues(std::span<const std::int32_t> values) {
    {
        std::lock_guard lock(LightLock());
        m_engine.SetHostValues(values);
    }
    WakeLightThread();
}

bool CQuillonKeyboardDevice::SendLightFrame() {
    // Without the preview turn nothing is drawn and false is returned.
    if (!TakePreviewTurn()) {
        return false;
    }
    // The keys are dark while the key panel is switched away from lighting.
    m_picture->SetLedColours(FunctionSwitchType() == 1 ? PackedLeds<kKeyboardPicturePositions>()
                                                       : std::array<quint32, kKeyboardPicturePositions>{});
    return true;
}

void CQuillonKeyboardDevice::OnDeviceEvent(std::uint16_t usage) {
    // A sync request schedules a read 50 ms later.
    if (usage == kSyncRequestA || usage == kSyncRequestB) {
        RequestRead(kSyncReadDelay);
        return;
    }
    // Other usages at or below 0x0402, and any while disconnected, are ignored.
    if (usage <= kSyncRequestB || !IsConnected()) {
        return;
    }
    const auto high = static_cast<std::uint8_t>(usage >> 8);
    if (high != kStateOne && high != kStateTwo) {
        return;
    }
    // Usage 0x1135 stores 5 in m_state[0] and, its high byte being 0x11, 3 in m_state[1].
    m_state[0] = static_cast<std::uint8_t>(usage & 0x0F);
    if (high == kStateTwo) {
        m_state[1] = static_cast<std::uint8_t>((usage >> 4) & 0x0F);
    }
    // The refresh is queued to run on the page object's thread rather than the caller's.
    QMetaObject::invokeMethod(this, [this] { ApplyProfileToPage(); }, Qt::QueuedConnection);
}

std::chrono::milliseconds CQuillonKeyboardDevice::LightPass(std::chrono::steady_clock::time_point now) {
    // Host-driven modes stream frames, so they run even with no preview wanted; otherwise a
    // disconnected or unwatched page rests 250 ms.
    const bool streams = m_lightMode == kHostDrivenModeA || m_lightMode == kHostDrivenModeB;
    if (!IsConnected() || (!streams && !PreviewWanted())) {
        return kRestPause;
    }
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    LightFrame frame{};
    bool sendFrame = false;
    std::int64_t pauseMs = kMinPassMs;
    {
        std::lock_guard lock(LightLock());
        // Two milliseconds per tick, at least one tick: TicksPerStep 0 steps every 2 ms, 5 every
        // 10 ms.
        const std::int64_t stepMs = std::max<std::int64_t>(kTickMs * std::max<int>(m_engine.TicksPerStep(), 1), kTickMs);
        // A fresh schedule, or one more than eight steps behind (over 80 ms at 10 ms a step),
        // restarts at now and drops the missed steps.
        if (m_nextStepMs == 0 || ms - m_nextStepMs > stepMs * kMaxCatchUpSteps) {
            m_nextStepMs = ms;
        }
        bool stepped = false;
        // Engine steps are driven by this schedule rather than Advance's tick count; each moves
        // the schedule on by one step.
        for (int n = 0; n < kMaxCatchUpSteps && ms >= m_nextStepMs; ++n) {
            m_engine.Step(ms);
            m_nextStepMs += stepMs;
            stepped = true;
        }
        if (stepped) {
            const auto leds = m_engine.Leds();
            // The page's LED array may differ in size from the engine's; only the shorter length
            // is copied.
            std::copy(leds.begin(), leds.begin() + std::min(leds.size(), Leds().size()), Leds().begin());
            MarkLedsChanged();
        }
        // Sleep until the next step is due, but at least 8 ms.
        pauseMs = std::max<std::int64_t>(m_nextStepMs - ms, kMinPassMs);
        // Frames are built only when the engine streams and the page is not in receiver mode;
        // streaming caps the sleep at 16 ms.
        if (m_engine.StreamsFrames() && !InReceiverMode()) {
            frame = m_engine.Frame();
            sendFrame = true;
            pauseMs = std::min<std::int64_t>(pauseMs, kStreamPassMs);
        }
    }
    // The frame goes out after the lock is released, so the channel call does not hold LightLock.
    if (sendFrame) {
        // Three bytes per LED, clipped to the 512-byte frame: with 170 LEDs, 510 bytes.
        const std::size_t bytes = std::min<std::size_t>(3U * static_cast<std::size_t>(LedCount()), frame.size());
        if (Record().channel.StreamLightFrame(std::span(frame.data(), bytes)) != link::kOk) {
            // A frame the channel refuses pauses the thread 200 ms before the next pass.
            return kFailedFramePause;
        }
    }
    return std::chrono::milliseconds(pauseMs);
}

} // namespace holta::devices
