#pragma once

#include <QColor>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QWidget;

namespace holta::editors {

class LightPaletteStrip;

inline constexpr int kLightPresetCount = 8;
// The preset colours of color_option_n and audiocolor_option_n.
inline constexpr std::array<QRgb, kLightPresetCount> kLightPresetColours{
    0xFFFF0000u, 0xFFFF8000u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF00FFFFu, 0xFF0000FFu, 0xFF8000FFu, 0xFFFFFFFFu};

// The lighting editor's controls, each named as the window routes it. The
// panel owns them through Qt's parent chain.
struct LightControlWidgets {
    // Left column: effect and its parameters.
    QWidget* effectArea = nullptr; // lighteffect_layout
    QComboBox* mode = nullptr;     // light_combo_modeSelect
    QWidget* variantArea = nullptr;
    QComboBox* variant = nullptr;
    QWidget* audioModeArea = nullptr;
    QComboBox* audioMode = nullptr;
    QWidget* brightnessArea = nullptr;
    QSlider* brightness = nullptr;
    QLabel* brightnessValue = nullptr;
    QWidget* speedArea = nullptr;
    QSlider* speed = nullptr;
    QLabel* speedValue = nullptr;
    QWidget* directionArea = nullptr;
    QAbstractButton* directionLeft = nullptr;  // deng_FXL_check
    QAbstractButton* directionRight = nullptr; // deng_FXR_check
    QWidget* customArea = nullptr;
    QComboBox* customGroup = nullptr;
    QPushButton* customLit = nullptr;
    QPushButton* customOff = nullptr;
    QPushButton* sameMode = nullptr;

    // Right column: colour (tab 0) and audio colours (tab 1).
    QStackedWidget* colourTabs = nullptr;
    QWidget* colourBlock = nullptr; // light_color_layout
    QAbstractButton* multiColour = nullptr;
    QWidget* colourArea = nullptr; // deng_color_layout
    std::array<QLineEdit*, 3> components{};
    QPushButton* swatch = nullptr;
    QWidget* paletteArea = nullptr; // colorpallet_layout
    LightPaletteStrip* palette = nullptr;
    std::array<QPushButton*, kLightPresetCount> presets{};

    QAbstractButton* audioMultiColour = nullptr;
    QAbstractButton* audioBackground = nullptr;
    QAbstractButton* audioForeground = nullptr;
    QWidget* audioColourArea = nullptr; // light_audiocolor_layout
    std::array<QLineEdit*, 3> audioComponents{};
    QPushButton* audioSwatch = nullptr;
    QPushButton* audioBackgroundOff = nullptr; // Close_bkColor_btn
    QWidget* audioPaletteArea = nullptr;       // audiocolorpallet_layout
    LightPaletteStrip* audioPalette = nullptr;
    std::array<QPushButton*, kLightPresetCount> audioPresets{};
};

// Builds the controls into `panel` (which must have no layout yet). Texts are
// language keys, kept in the "textKey" property.
[[nodiscard]] LightControlWidgets BuildLightControlWidgets(QWidget* panel);

// Gives a label or button the text key `key`, shown as `text`.
void SetTextKey(QWidget* widget, const char* key, const QString& text);

} // namespace holta::editors
