#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace holta::store {

// In-memory records of a profile's device entry. Field order follows the
// order in which the device code and the editors use them.

// "LightInfo"
struct LightInfoRecord {
    std::uint8_t selectItem = 0;             // "SelectItem": selected effect index
    std::uint8_t light = 0;                  // "Light": brightness level
    std::uint8_t speed = 0;                  // "Speed"
    std::uint8_t fx = 0;                     // "Fx": direction or variant
    std::uint8_t multiColor = 0;             // "MultiColor", 0 or 1
    std::uint8_t red = 0;                    // "Red"
    std::uint8_t green = 0;                  // "Green"
    std::uint8_t blue = 0;                   // "Blue"
    std::array<std::uint8_t, 3> pageBytes{}; // used by the device page only; never stored
    std::uint8_t zzccLedMode = 0;            // "ZZCCLedMode": keyboard effect variant
    std::uint8_t customGroup = 0;            // "CustomGroup"
    std::uint8_t oldLedMode = 0;             // "OldLedmode": effect active before this one

    bool operator==(const LightInfoRecord&) const = default;
};

// "AudioLightInfo"
struct AudioLightRecord {
    std::uint8_t audioMode = 0;
    std::uint8_t bkRed = 0, bkGreen = 0, bkBlue = 0;
    std::uint8_t fgRed = 0, fgGreen = 0, fgBlue = 0;
    std::uint8_t sevenColor = 0;    // "7ColorFlags", 0 or 1
    std::uint8_t colorSelector = 0; // "ColorTypeFlags", 0 or 1

    bool operator==(const AudioLightRecord&) const = default;
};

// One element of "LightList"; `valid` is false for a null element.
struct LightListEntry {
    std::uint8_t mode = 0;       // "LEDREGMode"
    std::uint8_t brightness = 0; // "LEDBrightness"
    std::uint8_t speed = 0;      // "LEDSpeed"
    bool direction = false;      // "LEDDirection"
    bool multiColor = false;     // "LEDMultiColor"
    std::uint8_t red = 0, green = 0, blue = 0;
    bool valid = false;

    bool operator==(const LightListEntry&) const = default;
};

// The 3-byte key-assignment code: function category, then two code bytes.
struct KeyCode {
    std::uint8_t type = 0;
    std::uint8_t code1 = 0;
    std::uint8_t code2 = 0;

    // Stored form: type × 65536 + code1 × 256 + code2.
    [[nodiscard]] constexpr std::uint32_t ToStored() const {
        return (std::uint32_t{type} << 16) | (std::uint32_t{code1} << 8) | code2;
    }
    [[nodiscard]] static constexpr KeyCode FromStored(std::uint32_t value) {
        return KeyCode{static_cast<std::uint8_t>((value >> 16) & 0xFFU),
                       static_cast<std::uint8_t>((value >> 8) & 0xFFU),
                       static_cast<std::uint8_t>(value & 0xFFU)};
    }
    bool operator==(const KeyCode&) const = default;
};

struct KeyAssignment {
    std::uint16_t keyIndex = 0;
    KeyCode code;
    std::uint8_t reserved = 0;

    bool operator==(const KeyAssignment&) const = default;
};

// One element of "KeyList": "Assignment" and "DefaultAssignment".
struct KeyMapEntry {
    KeyAssignment current;
    KeyAssignment defaults;

    bool operator==(const KeyMapEntry&) const = default;
};

// Keyboard "SystemStages".
struct KeyboardSystemRecord {
    std::uint16_t repeat = 0;      // "Repeat"
    std::uint16_t repeatDelay = 0; // "RepeatDelay"
    std::uint16_t key6Flag = 0;    // "Key6Flag"
    std::uint16_t pollingRate = 0; // "PollingRate"
    std::uint16_t wFlag = 0;       // "WFlag"
    std::uint16_t winFlag = 0;     // "WinFlag"

    bool operator==(const KeyboardSystemRecord&) const = default;
};

// One per-key colour of a custom group in "CustomLightMode"."LightColorInfo".
struct CustomColour {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;

    bool operator==(const CustomColour&) const = default;
};

// One element of "DPIStages"."StageDPIs".
struct DpiStage {
    std::uint8_t active = 0;                   // "StageActive": stage enabled
    std::uint8_t xy = 0;                       // "StageXY": separate X and Y resolution
    std::uint16_t dpiX = 0;                    // "StageDPIX"
    std::uint16_t dpiY = 0;                    // "StageDPIY"
    std::uint8_t red = 0, green = 0, blue = 0; // "StageColorR/G/B"

    bool operator==(const DpiStage&) const = default;
};

// Mouse "SystemStages" (first five) and "ReportStages"."StageActive".
struct MouseSystemRecord {
    std::uint16_t doubleClickTime = 0;  // "DoubleClickTime"
    std::uint16_t mouseSpeed = 0;       // "MouseSpeed"
    std::uint16_t pointerPrecision = 0; // "PointerPrecision"
    std::uint16_t scrollPage = 0;       // "ScorllPage"
    std::uint16_t wheelScrollLines = 0; // "WheelScorlllinse"
    std::uint16_t reportRate = 0;       // "ReportStages"."StageActive"

    bool operator==(const MouseSystemRecord&) const = default;
};

// One element of "CorrectInfo".
struct CorrectEntry {
    std::uint8_t pixThresh = 0; // "CorrectPixThresh"
    std::uint8_t minSq = 0;     // "CorrectMinSq"
    std::uint8_t select = 0;    // "CorrectSelect"
    std::string name;           // "CorrectName"

    bool operator==(const CorrectEntry&) const = default;
};

// Headset "SystemSetStages".
struct HeadsetSystemRecord {
    std::int32_t magicEnable = 0;         // "MagicEnable"
    std::int32_t magicType = 0;           // "MagicType"
    std::int32_t eqType = 0;              // "EqType"
    std::int32_t customEqSelectIndex = 0; // "CustomEqSeletIndex"
    std::int32_t micInSelect = 0;         // "MicInSelect"
    std::int32_t micInValue = 0;          // "MicInValue"
    std::int32_t micMonitorSelect = 0;    // "MicMoniterSelect"
    std::int32_t micMonitorValue = 0;     // "MicMoniterValue"

    bool operator==(const HeadsetSystemRecord&) const = default;
};

// One step of a custom light effect ("LEDEffectList" of an effect file).
struct LedEffectStep {
    std::uint8_t mode = 0;       // "LEDREGMode"
    std::uint8_t brightness = 0; // "LEDBrightness"
    std::uint8_t speed = 0;      // "LEDSpeed"
    std::uint8_t direction = 0;  // "LEDDirection"
    std::uint8_t multiColor = 0; // "LEDMultiColor"
    std::uint8_t red = 0, green = 0, blue = 0;
    std::int32_t time = 0;  // "Time"
    std::int32_t cycle = 0; // "Cyle"

    bool operator==(const LedEffectStep&) const = default;
};

} // namespace holta::store
