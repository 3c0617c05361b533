#pragma once

#include "devices/effects/keyboard/KeyboardLightEngine.h"
#include "devices/keyboard/KeyboardMaps.h"
#include "devices/keyboard/KeyboardSettings.h"
#include "devices/page/CQuillonUSBDevice.h"
#include "store/KeyboardProfile.h"

#include <functional>
#include <optional>

namespace holta::devices {

class KeyboardPicture;

// The keyboard's page: reads the key tables and settings, keeps the layout ↔
// keyboard position maps, loads and stores the keyboard profile, downloads
// keys, macros, settings and per-key colours, previews the light effect on
// the picture and listens to the keyboard's event interface.
class CQuillonKeyboardDevice final : public CQuillonUSBDevice {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQuillonKeyboardDevice)

public:
    static constexpr int kKeyCount = 170;
    static constexpr int kLedCount = 170;
    static constexpr int kFunctionKeyPosition = 110;

    CQuillonKeyboardDevice(link::DevicePageRecord& record, store::DataFolders folders, QWidget* parent = nullptr);
    ~CQuillonKeyboardDevice() override;

    [[nodiscard]] KeyboardPicture* Picture() const { return m_picture; }
    [[nodiscard]] const KeyboardMaps& Maps() const { return m_maps; }
    [[nodiscard]] const std::vector<std::uint8_t>& KeyTableCopy() const { return m_keyTable; }
    [[nodiscard]] std::array<std::uint8_t, 2> DeviceStateValues() const { return {m_state[0], m_state[1]}; }
    [[nodiscard]] std::uint8_t ActiveOnboardProfile() const { return m_activeProfile; }

    // The profile file the page works on; loads it and shows it.
    void LoadProfile(const std::filesystem::path& file);
    [[nodiscard]] std::filesystem::path ProfileFile() const { return m_profile.GetProfilePath(); }
    [[nodiscard]] store::CKeyboardProfiledata& Profile() { return m_profile; }
    // Shows what the profile holds: light state, key colours, effect.
    void ApplyProfileToPage();
    // Keys assigned to macros that no longer exist fall back to their default.
    // True when any key changed.
    bool CheckMacroAssignments();
    // Writes the profile to its file; false when it could not be written.
    bool CommitProfile();

    // Loads `file` and downloads the whole profile. `done` gets the result
    // (and the macro surplus); the file itself is not written.
    using DownloadDone = std::function<void(int result, int surplusEvents)>;
    void SwitchProfile(const std::filesystem::path& file, DownloadDone done = {});
    void DownloadProfile(DownloadDone done = {});

    // Key assignments: the editor changes them in memory; SaveKeys downloads
    // macros and keys and writes the profile, also when the keyboard did not
    // take them (only macros that do not fit leave the file unwritten).
    // Keys, settings and colours go to a keyboard only after it has been
    // read whole (kNotRead otherwise, with commandFailed).
    [[nodiscard]] std::vector<store::KeyMapEntry> KeyList();
    void SetKeyEntry(int layoutPosition, const store::KeyMapEntry& entry);
    void SetKeyList(const std::vector<store::KeyMapEntry>& keys);
    void SaveKeys(DownloadDone done = {});

    // Light: every change is stored, saved and sent at once.
    [[nodiscard]] store::LightInfoRecord LightInfo();
    void ApplyLightInfo(const store::LightInfoRecord& light);
    [[nodiscard]] std::vector<store::CustomColour> CustomColours(int group);
    void ApplyCustomColours(int group, const std::vector<store::CustomColour>& colours);
    // Another custom colour group: the profile's group and light record
    // change, are saved and sent, and the keys show the group's colours.
    void SelectCustomGroup(const store::LightInfoRecord& light);
    [[nodiscard]] store::AudioLightRecord AudioLight();
    void ApplyAudioLight(const store::AudioLightRecord& audio);

    void SetFunctionSwitch(int type) override;

    // Audio-reactive lighting's inputs: the 100-byte level block (used while
    // effect 29 runs) and the six host colour values (effect 30).
    void SetAudioLevelBlock(std::span<const std::uint8_t> block);
    void SetHostValues(std::span<const std::int32_t> values);
    // The picture's keys show the composed LED colours (dark while the key
    // panel is switched away from lighting).
    bool SendLightFrame() override;

signals:
    void keysChanged();

protected:
    void OnReadAll(const ReadAllOutcome& outcome) override;
    void OnDeviceEvent(std::uint16_t usage) override;
    std::chrono::milliseconds LightPass(std::chrono::steady_clock::time_point now) override;

private:
    [[nodiscard]] std::vector<std::uint8_t> ModeCodes() const;
    void SelectPreview(const store::LightInfoRecord& light);
    void SendSettings();
    // Where the keys were last found; loaded from the user folder on first use.
    KeyPositionMemory& PositionMemory();
    // Runs `change` on the memory and saves it when it changed.
    void RememberPositions(const std::function<void()>& change);
    // True (and the refusal reported) when the keyboard has not been read.
    bool RefuseUnread(const QString& stage, const DownloadDone& done);

    KeyboardPicture* m_picture = nullptr;
    store::CKeyboardProfiledata m_profile;
    std::vector<std::uint8_t> m_keyTable;
    std::vector<std::uint8_t> m_keyLedTable;
    std::optional<KeyPositionMemory> m_positionMemory;
    KeyboardMaps m_maps;  // written under the light-state lock: the light thread reads the LED map
    std::vector<std::uint8_t> m_modeCodes;
    std::uint8_t m_activeProfile = 0;
    std::atomic<std::uint8_t> m_lightMode{0};
    // The effect the light thread steps; used under the light-state lock.
    KeyboardLightEngine m_engine;
    std::int64_t m_nextStepMs = 0;
    std::array<std::atomic<std::uint8_t>, 2> m_state{};
};

} // namespace holta::devices
