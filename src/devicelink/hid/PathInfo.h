#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace holta::hid {

// Reads the hexadecimal number after a four-character marker ("vid_",
// "pid_", "&mi_", "&col") found case-insensitively in an interface path, as a
// 16-bit value; 0 when the marker is absent or no digit follows.
std::uint16_t PathNumber(std::string_view path, std::string_view marker);

inline std::uint16_t PathVendorId(std::string_view path) { return PathNumber(path, "vid_"); }
inline std::uint16_t PathProductId(std::string_view path) { return PathNumber(path, "pid_"); }
inline std::uint16_t PathInterface(std::string_view path) { return PathNumber(path, "&mi_"); }
inline std::uint16_t PathCollection(std::string_view path) { return PathNumber(path, "&col"); }

// Builds the identity suffix "?vid_320f&pid_5055&mi_01&col04" that backends
// append to a node name to name one collection of it.
std::string MakePathSuffix(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t interfaceNumber,
                           std::uint16_t collectionNumber);

// The node part of a path (everything before '?').
std::string_view PathNode(std::string_view path);

} // namespace holta::hid
