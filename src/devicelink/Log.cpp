/*
 * Holds the process-wide trace and log sinks behind one mutex and forwards frames and messages to
 * them. The setters wrap each callable in a shared pointer to const. A sender copies that pointer
 * under the lock and calls the sink outside it, so a sink can be replaced while another thread is
 * still running the old one. An atomic flag lets senders skip trace work without taking the lock.
 * FormatFrameHex turns a 64-byte frame into two text lines.
 */
#include "devicelink/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace holta::link {

namespace {
struct Sinks {
    std::mutex mutex;
    std::shared_ptr<const FrameTraceSink> trace;
    std::shared_ptr<const LogSink> log;
    std::atomic<bool> traceEnabled{false};
};

Sinks& Get() {
    static Sinks sinks;
    return sinks;
}

// A line holds 32 bytes as 64 hex digits. Three spaces follow bytes 3, 7 and 11, two spaces follow
// bytes 15, 19, 23 and 27, and one space follows every other byte except the last, which makes 105
// characters.
void AppendLine(std::string& out, std::span<const std::uint8_t, 64> frame, std::size_t first) {
    char buffer[8];
    for (std::size_t i = 0; i < 32; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", frame[first + i]);
        out += buffer;
        if (i == 31) {
            break;
        }
        // Groups of four: three spaces between the first four groups, two after.
        if (i % 4 == 3) {
            out += i < 12 ? "   " : "  ";
        } else {
            out += ' ';
        }
    }
}
} // namespace

void SetFrameTraceSink(FrameTraceSink sink) {
    Sinks& s = Get();
    std::lock_guard lock(s.mutex);
    s.trace = sink ? std::make_shared<const FrameTraceSink>(std::move(sink)) : nullptr;
    // An empty sink is stored as null, so installing one turns tracing off.
    s.traceEnabled = s.trace != nullptr;
}

void SetLogSink(LogSink sink) {
    Sinks& s = Get();
    std::lock_guard lock(s.mutex);
    s.log = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
}

bool FrameTraceEnabled() { return Get().traceEnabled.load(std::memory_order_relaxed); }

void TraceFrame(FrameDirection direction, std::span<const std::uint8_t, 64> frame) {
    std::shared_ptr<const FrameTraceSink> sink;
    {
        Sinks& s = Get();
        std::lock_guard lock(s.mutex);
        sink = s.trace;
    }
    // The sink runs outside the lock, so a sink that installs a new sink does not deadlock.
    if (sink) {
        (*sink)(direction, frame);
    }
}

namespace {
void Log(LogLevel level, std::string_view message) {
    std::shared_ptr<const LogSink> sink;
    {
        Sinks& s = Get();
        std::lock_guard lock(s.mutex);
        sink = s.log;
    }
    if (sink) {
        (*sink)(level, message);
    }
}
} // namespace

void LogDebug(std::string_view message) { Log(LogLevel::Debug, message); }

void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }

std::string FormatFrameHex(std::span<const std::uint8_t, 64> frame) {
    std::string out;
    // 220 characters cover the two 105-character lines plus the newline.
    out.reserve(2 * 110);
    AppendLine(out, frame, 0);
    out += '\n';
    AppendLine(out, frame, 32);
    return out;
}

} // namespace holta::link
