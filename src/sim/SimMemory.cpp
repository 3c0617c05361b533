/*
 * Builds the memory a simulated device starts with, using one builder per device kind chosen by
 * SimMemory::Factory. Each builder fills an information block, the settings records and only the
 * tables its device has, using the layout helpers for key positions, codes and LED indices. Areas
 * a kind lacks stay empty. Several sizes are written twice and must agree, such as info byte 6 and
 * the length of the macro area.
 */
#include "sim/SimMemory.h"

#include "sim/FactoryLayout.h"

#include <algorithm>

namespace holta::sim {

namespace {

constexpr std::size_t kProfiles = 5;
constexpr std::size_t kShortRecordStride = 25;   // keyboard, pad and headset records
constexpr std::size_t kMouseRecordStride = 128;
constexpr std::uint8_t kVersionMajor = 1;
constexpr std::uint8_t kVersionMinor = 5;

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kProfileColours[kProfiles] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}};

// Little-endian: 1920 (0x0780) becomes 0x80 at `at`, then 0x07.
void Put16(std::vector<std::uint8_t>& v, std::size_t at, unsigned value) {
    v[at] = static_cast<std::uint8_t>(value & 0xFFu);
    v[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

// Each key position owns 3 bytes, so position 5 starts at byte 15.
void PutCode(std::vector<std::uint8_t>& table, std::size_t position, const KeyCodeBytes& code) {
    std::copy(code.begin(), code.end(), table.begin() + static_cast<std::ptrdiff_t>(3 * position));
}

// Bytes 0-4 and 7-8 are ours to define: product ID, firmware version, device
// class and the number of colour banks and onboard profiles.
std::vector<std::uint8_t> InfoBlock(std::uint16_t productId, std::uint8_t deviceClass, std::uint8_t keys,
                                    std::uint8_t macroUnits, std::uint8_t colourBanks) {
    std::vector<std::uint8_t> info(kInfoSize, 0);
    Put16(info, 0, productId);
    // The minor version sits before the major one, so bytes 2-3 read 5, 1 for version 1.5.
    info[2] = kVersionMinor;
    info[3] = kVersionMajor;
    info[4] = deviceClass;
    info[kInfoKeyCount] = keys;
    info[kInfoMacroUnits] = macroUnits;
    info[7] = colourBanks;
    info[8] = kProfiles;
    return info;
}

// Light part shared by every record layout: mode, brightness, 4 - speed,
// variant, multi-colour, colour.
void PutLight(std::vector<std::uint8_t>& s, std::size_t at, std::size_t profile) {
    // Byte 0 of the record is left to the caller. Profiles 0-4 get modes 1-5, and byte 3 = 2 under
    // the "4 - speed" rule means speed 2. Only profile 0 is multi-colour.
    s[at + 1] = static_cast<std::uint8_t>(profile + 1);
    s[at + 2] = 4;
    s[at + 3] = 2;
    s[at + 4] = 0;
    s[at + 5] = profile == 0 ? 1 : 0;
    s[at + 6] = kProfileColours[profile].r;
    s[at + 7] = kProfileColours[profile].g;
    s[at + 8] = kProfileColours[profile].b;
}

// 26-byte records at p x 25 (so each record's last byte is the next one's
// first); byte 0 at offset 0 is the active profile, 0.
std::vector<std::uint8_t> ShortRecords(std::size_t areaSize) {
    // With five profiles the last record starts at 100 and PutLight writes up to byte 108, so 128
    // bytes fit and the rest of a 320-byte area stays zero.
    std::vector<std::uint8_t> s(areaSize, 0);
    for (std::size_t p = 0; p < kProfiles; ++p) {
        PutLight(s, p * kShortRecordStride, p);
    }
    return s;
}

SimMemory Keyboard() {
    SimMemory m;
    m.info = InfoBlock(0x5055, 1, static_cast<std::uint8_t>(kKeyboardKeyCount), 32, kColourBanks);
    m.settings = ShortRecords(128);
    m.keyTable.assign(kTableSize, 0);
    m.keyLeds.assign(kTableSize, kNoLed);
    // Keys are placed by layout index into their table position, while the LED table below is
    // filled by position directly. Positions past the key count keep kNoLed.
    for (std::size_t j = 0; j < kKeyboardKeyCount; ++j) {
        PutCode(m.keyTable, KeyboardPositionOfLayout(j), KeyboardDefaultCode(j));
    }
    for (std::size_t k = 0; k < kKeyboardKeyCount; ++k) {
        m.keyLeds[k] = KeyboardLedOfPosition(k);
    }
    // 32 units of 128 bytes, matching the 32 written to info byte 6.
    m.macros.assign(32 * kMacroUnit, 0);
    m.keyColours.assign(kColourBanks * kColourBankSize, 0);
    m.lightFrame.assign(kTableSize, 0);
    m.power = {85, 2, 0, 0, 0, 0};
    return m;
}

SimMemory Mouse() {
    SimMemory m;
    m.info = InfoBlock(0x0000, 2, static_cast<std::uint8_t>(kMouseKeyCount), 16, 0);
    // DPI: sensor 3395, 50 per step, codes 0-519, lowest 50 (50-26000).
    constexpr unsigned kLowest = 50;
    constexpr unsigned kStep = 50;
    Put16(m.info, 9, 3395);
    m.info[11] = kStep;
    Put16(m.info, 12, 519);
    Put16(m.info, 14, kLowest);

    m.settings.assign(kProfiles * kMouseRecordStride, 0);
    constexpr unsigned kStageResolution[5] = {400, 800, 1600, 3200, 6400};
    for (std::size_t p = 0; p < kProfiles; ++p) {
        const std::size_t at = p * kMouseRecordStride;
        // A mouse record's byte 0 holds its own profile index, which PutLight leaves untouched.
        m.settings[at] = static_cast<std::uint8_t>(p);
        PutLight(m.settings, at, p);
        m.settings[at + 11] = 3;   // report-rate choice
        m.settings[at + 12] = 1;   // active DPI stage
        for (std::size_t s = 0; s < 5; ++s) {
            // Five 9-byte stages fill record bytes 14-58, so the fields from byte 59 on do not
            // overlap them.
            const std::size_t st = at + 14 + 9 * s;
            // DPI code = (resolution - 50) / 50: 400 gives 7, 6400 gives 127, and the top code 519
            // stands for 26000.
            const unsigned code = (kStageResolution[s] - kLowest) / kStep;
            m.settings[st] = 1;
            m.settings[st + 1] = 0;
            Put16(m.settings, st + 2, code);
            Put16(m.settings, st + 4, code);
            m.settings[st + 6] = kProfileColours[s].r;
            m.settings[st + 7] = kProfileColours[s].g;
            m.settings[st + 8] = kProfileColours[s].b;
        }
        m.settings[at + 59] = 1;
        Put16(m.settings, at + 60, 1920);
        Put16(m.settings, at + 62, 1080);
    }

    // The mouse gets no LED table and, with zero colour banks in its info block, no key colours.
    m.keyTable.assign(kTableSize, 0);
    for (std::size_t b = 0; b < kMouseButtonCount; ++b) {
        PutCode(m.keyTable, MousePositionOfButton(b), MouseButtonCode(b));
    }
    PutCode(m.keyTable, 5, {0x12, 0x01, 0x01});   // wheel up, one notch
    PutCode(m.keyTable, 6, {0x12, 0x01, 0xFF});   // wheel down, one notch
    // 16 units, matching info byte 6.
    m.macros.assign(16 * kMacroUnit, 0);
    m.lightFrame.assign(kTableSize, 0);
    m.recoil.assign(4096, 0);
    m.power = {72, 2, 0, 1, 0, 0};
    return m;
}

SimMemory MousePad() {
    SimMemory m;
    // No key table, macros, key colours or recoil area, so commands for those areas are refused.
    m.info = InfoBlock(0x0000, 3, 0, 0, 0);
    m.settings = ShortRecords(320);
    m.lightFrame.assign(kTableSize, 0);
    m.power = {100, 0, 0, 0, 0, 1};   // an iPhone lies on the pad
    return m;
}

SimMemory Headset() {
    SimMemory m;
    m.info = InfoBlock(0x0000, 7, 0, 0, 0);
    // Unlike the pad, the headset has no light frame either.
    m.settings = ShortRecords(320);
    m.power = {100, 0, 0, 0, 0, 0};
    return m;
}

} // namespace

SimMemory SimMemory::Factory(SimKind kind) {
    switch (kind) {
    case SimKind::Keyboard:
        return Keyboard();
    case SimKind::Mouse:
        return Mouse();
    case SimKind::MousePad:
        return MousePad();
    case SimKind::Headset:
        return Headset();
    }
    // Reached only for a value outside the four enumerators, which falls back to a headset.
    return Headset();
}

} // namespace holta::sim
