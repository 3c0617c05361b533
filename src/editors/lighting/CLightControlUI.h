#pragma once

#include "editors/lighting/LightControlWidgets.h"
#include "editors/lighting/LightEditorPage.h"
#include "editors/lighting/LightEditorPrompts.h"
#include "store/DataFolders.h"
#include "store/ProfileRecords.h"

#include <QColor>
#include <QWidget>
#include <optional>
#include <vector>

namespace holta::editors {

// The lighting editor of a device page: effect, brightness, speed,
// direction, colour or colour cycle, the keyboard's effect variant, custom
// colour groups and audio-reactive colours.
//
// The editor shows the page's records and keeps none: every change reads the
// page's record, patches the field of the control that changed and hands it
// straight back (LightEditorPage::ApplyLightInfo), which stores, saves and
// sends it. There is no save button.
class CLightControlUI final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLightControlUI)

public:
    static constexpr int kItemHeight = 30;
    static constexpr int kLevelMaximum = 4;
    static constexpr int kCustomGroupCount = 5;
    static constexpr int kVariantCount = 4;
    static constexpr int kAudioModeCount = 7;

    explicit CLightControlUI(QWidget* parent = nullptr);
    ~CLightControlUI() override;

    void SetPrompts(LightEditorPrompts prompts);
    // Where the effect names of each model are read from.
    void SetDataFolders(store::DataFolders folders);

    // The page whose lighting the editor edits (not owned; null detaches).
    // Takes the page's type, fills the effects of its model (when the data
    // folders are known; otherwise the list stays as FillEffects left it) and
    // shows its records.
    void SetPage(LightEditorPage* page);
    [[nodiscard]] LightEditorPage* Page() const { return m_page; }
    // Shows the page's records again, e.g. after it loaded another profile.
    void ShowPage();

    void SetDeviceType(int deviceType);
    [[nodiscard]] int DeviceType() const { return m_deviceType; }
    // One entry per name (30 px high), hidden where its flag is 0, and the
    // slider maxima.
    void FillEffects(const std::vector<QString>& names, const std::vector<std::uint8_t>& visible,
                     int maxBrightness, int maxSpeed);
    // Fills the effects of the page's model from the effect name file and the
    // light catalogue.
    void FillEffectsOfModel(int model);

    // Shows a record without sending anything. Values outside what the
    // controls offer are shown at the nearest sensible value; the record
    // itself is not changed.
    void ShowLight(const store::LightInfoRecord& record);
    void SetSeveralDevices(bool several);
    [[nodiscard]] bool SeveralDevices() const { return m_severalDevices; }

    void ShowAudioLight(const store::AudioLightRecord& record);
    // The last shown audio record updated from the controls; with
    // `takeSwatch` the swatch's colour becomes the edited colour.
    [[nodiscard]] store::AudioLightRecord ReadAudioLight(bool takeSwatch);

    // Single values, as the window and other panels use them.
    void SelectEffect(int effect); // no change is sent
    [[nodiscard]] int SelectedEffect() const;
    void SelectCustomGroup(int group);
    [[nodiscard]] int SelectedCustomGroup() const;
    [[nodiscard]] int Brightness() const;
    void SetBrightness(int level);
    [[nodiscard]] int Speed() const;
    void SetSpeed(int level);
    // 0 red, 1 green, 2 blue; empty for any other number.
    [[nodiscard]] QString ComponentText(int component) const;
    void SetComponentText(int component, const QString& text);
    [[nodiscard]] int Variant() const;
    void SelectVariant(int variant);
    [[nodiscard]] QRgb PaletteColour() const;
    void SetPaletteColour(QRgb colour); // also the swatch
    void SetSwatchColour(QRgb colour);
    [[nodiscard]] QRgb SwatchColour() const;
    [[nodiscard]] bool MultiColour() const;
    void SetMultiColour(bool on);
    void SetDirection(int direction);
    // The colour of preset n; 0 when there is no such preset.
    [[nodiscard]] QRgb PresetColour(int n) const;
    [[nodiscard]] QRgb PresetAudioColour(int n) const;
    [[nodiscard]] QRgb AudioPaletteColour() const;
    [[nodiscard]] QString AudioComponentText(int component) const;
    [[nodiscard]] int ColourTab() const;

    // Keyboard custom mode: paints the keys selected on the page with the
    // current colour (lit) or off (unlit) in the record's custom group. The
    // window calls it when a key selection on the keyboard picture ends.
    void PaintSelectedKeys();
    [[nodiscard]] bool PaintsLit() const;

    // Texts of the current language again (the window calls it after a
    // language switch; labels and buttons also keep their keys in "textKey").
    void RefreshTexts();

signals:
    // "deng_same_mode": put every lighting device on the same effect.
    void SameModeRequested();

private:
    void ConnectControls();
    void ApplyStyle();
    [[nodiscard]] QString Text(const QString& key) const;
    void FillFixedLists();
    void ApplyEffectLayout(int effect);
    void SetDirectionTexts(const char* left, const char* right);
    void ShowColour(QRgb colour); // edits, palette and swatch
    void ShowAudioColour(QRgb colour);
    void UpdatePaintButtons();

    // One field changed: read the page's record, patch, hand back.
    template <typename Patch> void ChangeLight(LightChange change, Patch patch);
    void OnEffectSelected(int index);
    void OnBrightnessChanged(int value);
    void OnSpeedChanged(int value);
    void OnDirectionChosen(int direction);
    void OnMultiColourToggled(bool on);
    void OnVariantSelected(int index);
    void OnCustomGroupSelected(int index);
    void OnComponentEdited(int component);
    void OnColourPicked(QRgb colour, LightChange change);
    void OnSwatchClicked();

    void StoreAudio(const store::AudioLightRecord& record);
    void ReplaceEditedAudioColour(store::AudioLightRecord& record, QRgb colour) const;
    void OnAudioModeSelected();
    void OnAudioMultiColourToggled();
    void OnAudioColourChoice();
    void OnAudioColourPicked(QRgb colour, bool takeSwatch);
    void OnAudioComponentEdited(int component);
    void OnAudioBackgroundOff();
    void OnAudioSwatchClicked();

    [[nodiscard]] bool IsKeyboard() const;

    LightControlWidgets m_w;
    LightEditorPage* m_page = nullptr;
    LightEditorPrompts m_prompts;
    std::optional<store::DataFolders> m_folders;
    int m_deviceType = 0;
    bool m_severalDevices = false;
    store::AudioLightRecord m_audio;
    // Set while the editor shows values, so that the controls' own signals
    // are not taken for user changes.
    bool m_showing = false;
};

} // namespace holta::editors
