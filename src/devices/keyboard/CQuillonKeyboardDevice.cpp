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
constexpr std::uint16_t kSyncRequestA = 0x0401;
constexpr std::uint16_t kSyncRequestB = 0x0402;
constexpr std::uint8_t kStateOne = 0x10;
constexpr std::uint8_t kStateTwo = 0x11;
constexpr std::chrono::milliseconds kFailedFramePause{200};
constexpr std::chrono::milliseconds kRestPause{250};
constexpr std::chrono::milliseconds kPreviewPeriod{20};
constexpr std::chrono::milliseconds kStreamPeriod{16};

HostEffect PreviewEffectOf(const store::LightInfoRecord& light) {
    return light.multiColor != 0 ? HostEffect::ColourWheel : HostEffect::Static;
}
} // namespace

CQuillonKeyboardDevice::CQuillonKeyboardDevice(link::DevicePageRecord& record, store::DataFolders folders,
                                               QWidget* parent)
    : CQuillonUSBDevice(record, std::move(folders), parent) {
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

CQuillonKeyboardDevice::~CQuillonKeyboardDevice() { StopThreads(); }

std::vector<std::uint8_t> CQuillonKeyboardDevice::ModeCodes() const {
    return KeyboardModeCodes(store::LoadLightNameLists(Folders(), store::kKeyboardFolder, store::kKeyboardModel));
}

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

void CQuillonKeyboardDevice::SelectPreview(const store::LightInfoRecord& light) {
    m_lightMode = light.selectItem;
    {
        std::lock_guard lock(LightLock());
        m_hostEffect = PreviewEffectOf(light);
        m_hostLight.brightness = light.light;
        m_hostLight.speed = light.speed;
        m_hostLight.multiColour = light.multiColor != 0;
        m_hostLight.colour = {light.red, light.green, light.blue};
        m_hostLight.step = 0;
        m_hostLight.subStep = 0;
    }
    WakeLightThread();
}

void CQuillonKeyboardDevice::OnReadAll(const ReadAllOutcome& outcome) {
    if (outcome.performed) {
        m_keyTable = outcome.keyTable;
        m_keyLedTable = outcome.keyLedTable;
        const KeyboardMaps maps = BuildKeyboardMaps(m_info[5], m_keyTable, m_keyLedTable);
        std::lock_guard lock(LightLock());
        m_maps = maps;
    }
    if (outcome.settingsResult == link::kOk) {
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
    ApplyProfileToPage();
    CQuillonUSBDevice::OnReadAll(outcome);
}

void CQuillonKeyboardDevice::SwitchProfile(const std::filesystem::path& file, DownloadDone done) {
    LoadProfile(file);
    DownloadProfile(std::move(done));
}

void CQuillonKeyboardDevice::DownloadProfile(DownloadDone done) {
    if (!IsConnected()) {
        if (done) {
            done(link::kNoAnswer, 0);
        }
        return;
    }
    KeyboardProfileImage image;
    image.keys = m_profile.ReadKeyList();
    image.settings = {m_profile.ReadLightInfo(), m_profile.ReadKeyboardSystem()};
    image.customGroup = m_profile.ReadCustomGroup();
    image.colours = m_profile.ReadCustomColours(image.customGroup, kKeyCount);
    link::CommandChannel& channel = Record().channel;
    RunOnWorker<KeyboardProfileDownloadResult>(
        [&channel, maps = m_maps, table = m_keyTable, keyCount = m_info[5], image = std::move(image),
         macros = store::CMacroStore(UserFolder()), codes = m_modeCodes](std::stop_token) {
            return DownloadKeyboardProfile(channel, maps, table, keyCount, image, macros, codes);
        },
        [this, done = std::move(done)](KeyboardProfileDownloadResult result) {
            if (result.result == link::kOk) {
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
    if (layoutPosition < 0 || static_cast<std::size_t>(layoutPosition) >= keys.size()) {
        return;
    }
    keys[static_cast<std::size_t>(layoutPosition)] = entry;
    m_profile.WriteKeyList(keys);
    emit keysChanged();
}

void CQuillonKeyboardDevice::SaveKeys(DownloadDone done) {
    CheckMacroAssignments();
    if (!IsConnected()) {
        if (done) {
            done(link::kNoAnswer, 0);
        }
        return;
    }
    link::CommandChannel& channel = Record().channel;
    RunOnWorker<KeyAssignmentDownload>(
        [&channel, maps = m_maps, table = m_keyTable, keys = m_profile.ReadKeyList(),
         macros = store::CMacroStore(UserFolder())](std::stop_token) {
            return DownloadKeyAssignments(channel, maps, table, keys, macros);
        },
        [this, done = std::move(done)](KeyAssignmentDownload result) {
            if (result.result == link::kOk && result.surplusEvents == 0) {
                if (!CommitProfile()) {
                    qCWarning(lcKeyboardPage) << "the key assignments could not be saved";
                }
            } else if (result.surplusEvents == 0) {
                emit commandFailed(result.result, QStringLiteral("keys"));
            }
            if (done) {
                done(result.result, result.surplusEvents);
            }
        });
}

store::LightInfoRecord CQuillonKeyboardDevice::LightInfo() { return m_profile.ReadLightInfo(); }

void CQuillonKeyboardDevice::ApplyLightInfo(const store::LightInfoRecord& light) {
    m_profile.WriteLightInfo(light);
    if (!CommitProfile()) {
        qCWarning(lcKeyboardPage) << "the light settings could not be saved";
    }
    SelectPreview(light);
    SendSettings();
}

void CQuillonKeyboardDevice::SendSettings() {
    if (!IsConnected()) {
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
    if (!IsConnected()) {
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

void CQuillonKeyboardDevice::SetFunctionSwitch(int type) {
    CQuillonUSBDevice::SetFunctionSwitch(type);
    if (type == 1 || type == 2) {
        if (auto* key = KeyButton(kFunctionKeyPosition)) {
            key->setEnabled(type == 1);
        }
    }
}

bool CQuillonKeyboardDevice::SendLightFrame() {
    if (!isVisible() || !TakeLedChange()) {
        return false;
    }
    std::array<quint32, kKeyboardPicturePositions> colours{};
    if (FunctionSwitchType() == 1) {
        std::lock_guard lock(LightLock());
        const auto& leds = Leds();
        for (std::size_t j = 0; j < leds.size() && j < colours.size(); ++j) {
            colours[j] = leds[j].m_red | (leds[j].m_green << 8) | (leds[j].m_blue << 16) |
                         (static_cast<quint32>(leds[j].m_brightness) << 24);
        }
    }
    m_picture->SetLedColours(colours);
    return true;
}

void CQuillonKeyboardDevice::OnDeviceEvent(std::uint16_t usage) {
    if (usage == kSyncRequestA || usage == kSyncRequestB) {
        QMetaObject::invokeMethod(this, [this] { emit synchronisationRequested(); }, Qt::QueuedConnection);
        return;
    }
    if (usage <= kSyncRequestB || !IsConnected()) {
        return;
    }
    const auto high = static_cast<std::uint8_t>(usage >> 8);
    if (high != kStateOne && high != kStateTwo) {
        return;
    }
    m_state[0] = static_cast<std::uint8_t>(usage & 0x0F);
    if (high == kStateTwo) {
        m_state[1] = static_cast<std::uint8_t>((usage >> 4) & 0x0F);
    }
    QMetaObject::invokeMethod(this, [this] { ApplyProfileToPage(); }, Qt::QueuedConnection);
}

std::chrono::milliseconds CQuillonKeyboardDevice::LightPass(std::chrono::steady_clock::time_point now) {
    const bool streams = m_lightMode == kHostDrivenModeA || m_lightMode == kHostDrivenModeB;
    if (!IsConnected() || (!streams && !PreviewWanted())) {
        return kRestPause;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::array<std::uint8_t, link::kKeyColourBankSize> frame{};
    bool sendFrame = false;
    {
        std::lock_guard lock(LightLock());
        StepHostEffect(m_hostEffect, m_hostLight, ms, Leds());
        MarkLedsChanged();
        if (streams && !InReceiverMode()) {
            const auto& leds = Leds();
            for (std::size_t j = 0; j < leds.size() && j < m_maps.led.size(); ++j) {
                const std::uint8_t led = m_maps.led[j];
                if (led == kNoCounterpart || 3U * led + 2 >= frame.size()) {
                    continue;
                }
                frame[3U * led] = Scaled(leds[j].m_brightness, leds[j].m_red);
                frame[3U * led + 1] = Scaled(leds[j].m_brightness, leds[j].m_green);
                frame[3U * led + 2] = Scaled(leds[j].m_brightness, leds[j].m_blue);
            }
            sendFrame = true;
        }
    }
    if (sendFrame) {
        const std::size_t bytes = 3U * static_cast<std::size_t>(LedCount());
        if (Record().channel.StreamLightFrame(std::span(frame.data(), std::min(bytes, frame.size()))) != link::kOk) {
            return kFailedFramePause;
        }
        return kStreamPeriod;
    }
    return m_hostEffect == HostEffect::Static ? kRestPause : kPreviewPeriod;
}

} // namespace holta::devices
