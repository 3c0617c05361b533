#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace holta::link {

// Diagnostics of the device link. Plain C++ so the library needs no logging
// framework; the GUI routes both sinks into its logging categories, holtactl
// prints them. With no sink installed nothing is formatted.

enum class FrameDirection { Request, Answer };

using FrameTraceSink = std::function<void(FrameDirection, std::span<const std::uint8_t, 64>)>;
// Warnings are what a user can act on (no access to a device node);
// debug lines are for developers.
enum class LogLevel { Debug, Warning };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void SetFrameTraceSink(FrameTraceSink sink);
void SetLogSink(LogSink sink);

bool FrameTraceEnabled();
void TraceFrame(FrameDirection direction, std::span<const std::uint8_t, 64> frame);
void LogDebug(std::string_view message);
void LogWarning(std::string_view message);

// The two-line hex dump of a frame: bytes 0-31 and 32-63, four groups of four
// bytes separated by three spaces, then four groups separated by two.
std::string FormatFrameHex(std::span<const std::uint8_t, 64> frame);

} // namespace holta::link
