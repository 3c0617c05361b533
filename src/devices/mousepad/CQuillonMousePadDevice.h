#pragma once

#include "devices/mousepad/MousePadLightEngine.h"
#include "devices/mousepad/MousePadSettings.h"
#include "devices/page/CQuillonUSBDevice.h"
#include "store/BasicProfile.h"

#include <atomic>
#include <filesystem>
#include <functional>

namespace holta::devices {

class MousePadPicture;

// Frames the light thread handed to the pad: how many went out and how many
// failed. A failed frame makes the thread rest 200 ms.
struct PadFrameCounts {
    std::uint64_t sent = 0;
    std::uint64_t failed = 0;
};

// The lighted mouse pad's page: reads the pad's information block and its
// settings block, keeps the pad's profile, runs the pad's light effects on
// the host and streams them to the pad, previews them on the picture's 15
// edge zones and listens to the pad's event interface. The pad has no keys
// and no receiver.
class CQuillonMousePadDevice final : public CQuillonUSBDevice {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQuillonMousePadDevice)

public:
    static constexpr int kLedCount = kPadLedCount;
    static constexpr int kKeyCount = 0;

    CQuillonMousePadDevice(link::DevicePageRecord& record, store::DataFolders folders,
                           QWidget* parent = nullptr);
    ~CQuillonMousePadDevice() override;

    [[nodiscard]] MousePadPicture* Picture() const { return m_picture; }
    [[nodiscard]] std::uint8_t ActiveOnboardProfile() const { return m_activeProfile; }
    // The 21 bytes last read from the pad (zeros before the first read).
    [[nodiscard]] const PadSettingsBlock& SettingsBlock() const { return m_settings; }
    // The device codes of the light modes, from the shipped effect list.
    [[nodiscard]] const std::vector<std::uint8_t>& ModeCodes() const { return m_modeCodes; }

    // Profiles. LoadProfile reads `file` (created from the defaults when it
    // has no entry) and shows it; LoadSelectedProfile does so for the profile
    // the pad's profile list selects; LoadDefaultProfile replaces the current
    // profile's values by the defaults and saves them.
    void LoadProfile(const std::filesystem::path& file);
    void LoadSelectedProfile();
    void LoadDefaultProfile();
    // Loads `file` and sends its light values to the pad; `done` gets the result.
    void SwitchProfile(const std::filesystem::path& file, std::function<void(int result)> done = {});
    [[nodiscard]] std::filesystem::path ProfileFile() const { return m_profile.GetProfilePath(); }
    [[nodiscard]] store::CBasicProfiledata& Profile() { return m_profile; }
    // Shows what the profile holds: light values, light list, effect.
    void ApplyProfileToPage();
    // Writes the profile to its file; false when it could not be written.
    bool CommitProfile();

    // Light: every change is stored in the profile, saved and sent at once.
    [[nodiscard]] store::LightInfoRecord LightInfo();
    void ApplyLightInfo(const store::LightInfoRecord& light);
    // Writes the profile's light values into the pad's settings block of the
    // active onboard profile. `done` gets the result; kNotRead (nothing sent)
    // until the pad's settings have been read.
    void DownloadSettings(std::function<void(int result)> done = {});
    // Reads the active onboard profile's settings block and takes its light
    // values into the profile. `done` gets the result.
    void ReadSettingsFromDevice(std::function<void(int result)> done = {});

    // The picture's zones show the composed LED colours.
    bool SendLightFrame() override;

    // Frames the light thread has sent to the pad so far.
    [[nodiscard]] PadFrameCounts FrameCounts() const { return {m_framesSent.load(), m_framesFailed.load()}; }

signals:
    // The profile's light values changed (the lighting editor shows them).
    void lightInfoChanged(store::LightInfoRecord light);

protected:
    void OnReadAll(const ReadAllOutcome& outcome) override;
    void OnDeviceEvent(std::uint16_t usage) override;
    std::chrono::milliseconds LightPass(std::chrono::steady_clock::time_point now) override;

private:
    void EnsureProfile();
    void TakeSettings(std::uint8_t activeProfile, const std::vector<std::uint8_t>& record);
    void UpdatePageFromProfile();

    MousePadPicture* m_picture = nullptr;
    store::CBasicProfiledata m_profile;
    std::vector<std::uint8_t> m_modeCodes;
    PadSettingsBlock m_settings{};
    std::uint8_t m_activeProfile = 0;
    bool m_profileChosen = false; // a profile (or the defaults) has been loaded

    // Used under the light-state lock.
    MousePadLightEngine m_engine;
    std::int64_t m_nextStepMs = 0;
    PadFrame m_lastFrame{};
    std::int64_t m_lastFrameMs = 0;
    bool m_frameSent = false;

    std::atomic<std::uint64_t> m_framesSent{0};
    std::atomic<std::uint64_t> m_framesFailed{0};
};

} // namespace holta::devices
