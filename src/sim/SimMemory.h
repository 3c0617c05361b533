#pragma once


#include <cstddef>
#include <cstdint>
#include <vector>

namespace holta::sim {

enum class SimKind { Keyboard, Mouse, MousePad, Headset };

// The memory areas of one simulated device. An empty area is one the device
// does not have: commands addressing it are refused as unknown.
struct SimMemory {
    std::vector<std::uint8_t> info;        // 34-byte information block
    std::vector<std::uint8_t> settings;    // onboard profile records, addressed as one byte array
    std::vector<std::uint8_t> keyTable;    // 3 bytes per key position
    std::vector<std::uint8_t> keyLeds;     // 1 LED index per key position
    std::vector<std::uint8_t> macros;      // info byte 6 x 128 bytes
    std::vector<std::uint8_t> keyColours;  // banks of 512 bytes, 3 per key position
    std::vector<std::uint8_t> lightFrame;  // last streamed LED colours
    std::vector<std::uint8_t> recoil;
    std::vector<std::uint8_t> power;       // 6 status bytes
    bool hostLightControl = false;         // the host has taken over the lights

    // What a device of this kind holds when it leaves the factory.
    static SimMemory Factory(SimKind kind);
};

inline constexpr std::size_t kInfoSize = 34;
inline constexpr std::size_t kTableSize = 512;
inline constexpr std::size_t kColourBankSize = 512;
inline constexpr std::size_t kColourBanks = 8;
inline constexpr std::size_t kPowerSize = 6;
inline constexpr std::size_t kMacroUnit = 128;
inline constexpr std::size_t kInfoKeyCount = 5;
inline constexpr std::size_t kInfoMacroUnits = 6;

} // namespace holta::sim
